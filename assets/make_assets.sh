#!/usr/bin/env bash
# Draws the application's pictures and synthesises its notification sound.
# The generated files are committed; this script only needs to run again when
# a picture changes. Needs ImageMagick (convert) and sox, which are not build
# dependencies.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
IM=/usr/bin/convert
BOLD=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf
MEDIUM=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

blue=#2196F3
blue_dark=#1565C0
blue_deep=#0D47A1

# --- Application icon: a white loto ball on a rounded blue tile. -------------
$IM -size 512x512 gradient:'#42A5F5'-"$blue_dark" "$tmp/tile.png"
$IM -size 512x512 xc:none -fill white -draw "roundrectangle 24,24 487,487 104,104" "$tmp/tilemask.png"
$IM "$tmp/tile.png" "$tmp/tilemask.png" -alpha off -compose CopyOpacity -composite "$tmp/tile.png"
# Soft shadow under the ball.
$IM -size 512x512 xc:none -fill 'rgba(0,0,0,0.45)' -draw "circle 262,272 262,436" -blur 0x14 "$tmp/shadow.png"
# The ball, lit from the top left, with a coloured ring.
$IM -size 512x512 xc:white -sparse-color Barycentric '190,170 white 340,380 #DDE9F6' "$tmp/ballfill.png"
$IM -size 512x512 xc:none -fill white -draw "circle 256,256 256,420" "$tmp/ballmask.png"
$IM "$tmp/ballfill.png" "$tmp/ballmask.png" -alpha off -compose CopyOpacity -composite "$tmp/ball.png"
$IM "$tmp/ball.png" -fill none -stroke "$blue" -strokewidth 14 -draw "circle 256,256 256,386" "$tmp/ball.png"
$IM "$tmp/tile.png" "$tmp/shadow.png" -composite "$tmp/ball.png" -composite \
    -font "$BOLD" -pointsize 150 -fill "$blue_deep" -gravity center -annotate +0+6 '90' \
    -depth 8 -strip icon/icon.png

# --- Background: loto balls and a card grid scattered on a pale field. ------
# The page shows it at 10 % opacity, so strong shapes are needed to be seen.
python3 - "$tmp/bg.mvg" <<'PY'
import random, sys
random.seed(90)
w, h = 1920, 1080
out = [f"viewbox 0 0 {w} {h}", "fill #F5F9FE", f"rectangle 0,0 {w},{h}"]
colors = ["#2196F3", "#4CAF50", "#FF9800", "#F44336", "#FFC107", "#9C27B0"]
placed = []
tries = 0
while len(placed) < 34 and tries < 5000:
    tries += 1
    r = random.randint(38, 90)
    x, y = random.randint(r, w - r), random.randint(r, h - r)
    if any((x - a) ** 2 + (y - b) ** 2 < (r + c + 30) ** 2 for a, b, c in placed):
        continue
    placed.append((x, y, r))
    col = random.choice(colors)
    out += [f"fill {col}", "stroke none", f"circle {x},{y} {x},{y + r}",
            "fill white", f"circle {x},{y} {x},{y + int(r * 0.62)}",
            f"fill {col}", "font-size %d" % int(r * 0.72), "text-anchor middle",
            f"text {x},{y + int(r * 0.25)} '{random.randint(1, 90)}'"]
print("\n".join(out), file=open(sys.argv[1], "w"))
PY
$IM -size 1920x1080 -font "$BOLD" "mvg:$tmp/bg.mvg" -quality 88 -strip images/background.jpg

# --- Donation picture: a heart carrying a euro coin. ------------------------
$IM -size 192x192 xc:none \
    -fill '#E53935' -draw "path 'M 96,170 C 20,118 8,80 24,50 C 40,20 82,18 96,52 C 110,18 152,20 168,50 C 184,80 172,118 96,170 Z'" \
    -fill '#FFC107' -stroke '#FFA000' -strokewidth 6 -draw "circle 128,122 128,170" \
    -stroke none -fill '#8D5B00' -font "$BOLD" -pointsize 58 -annotate +106+143 '€' \
    -trim +repage -depth 8 -strip images/logo_paypal.png

# --- French flag, round, for the language row (shown 24 x 24). --------------
$IM -size 288x288 xc:none \
    -fill '#002395' -draw "rectangle 0,0 95,287" \
    -fill white -draw "rectangle 96,0 191,287" \
    -fill '#ED2939' -draw "rectangle 192,0 287,287" "$tmp/flag.png"
$IM -size 288x288 xc:none -fill white -draw "circle 144,144 144,4" "$tmp/flagmask.png"
$IM "$tmp/flag.png" "$tmp/flagmask.png" -alpha off -compose CopyOpacity -composite \
    -fill none -stroke 'rgba(0,0,0,0.18)' -strokewidth 4 -draw "circle 144,144 144,5" \
    -resize 96x96 -strip images/flags/fr.png

# --- Notification sound: a short two-note chime (E6 then A6). ---------------
sox -n -r 44100 -b 16 -c 1 "$tmp/n1.wav" synth 0.32 sine 1318.5 fade q 0.005 0.32 0.26 vol 0.55
sox -n -r 44100 -b 16 -c 1 "$tmp/n2.wav" synth 0.55 sine 1760 fade q 0.005 0.55 0.48 vol 0.55
sox "$tmp/n1.wav" "$tmp/n2.wav" "$tmp/n.wav" splice -q 0.30,0.03
sox "$tmp/n.wav" sounds/notification_simple.wav gain -n -3
echo "Assets written under $here"
