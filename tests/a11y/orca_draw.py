"""What Orca says on the draw page (a tool for people: prints, asserts nothing).

Starts Orca on the private session with its debug log, opens « Tirages »,
draws two numbers by typing them into the keyboard entry (and the first
again, which a notice refuses), leaves the entry
and comes back to it, moves by Tab over
the round buttons and the board, and prints the lines Orca sent to speech.
Needs Debian's `orca`, `speech-dispatcher` and `espeak-ng` (not installed by
scripts/setup: no test depends on it).
"""
import os
import re
import subprocess
import sys
import time

import atspi


def quiet_speech(home):
    """Speech Dispatcher on the throw-away home, speaking into ALSA's null
    device: without a sound card its default outputs never answer, and Orca
    and Ferovine would wait on it."""
    with open(os.path.join(home, ".asoundrc"), "w", encoding="utf-8") as f:
        f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
    conf = os.path.join(home, ".config", "speech-dispatcher")
    os.makedirs(conf, exist_ok=True)
    with open(os.path.join(conf, "speechd.conf"), "w", encoding="utf-8") as f:
        f.write('AudioOutputMethod "alsa"\n'
                'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                'DefaultModule espeak-ng\n'
                'LanguageDefaultModule "fr" "espeak-ng"\n')


def body():
    home = os.environ["FEROVINE_A11Y_HOME"]
    quiet_speech(home)
    log = os.path.join(home, "orca.log")
    orca = subprocess.Popen(["orca", "--replace", "--debug-file", log],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(4)
    app = atspi.start()
    try:
        atspi.close_welcome(app)
        atspi.press(atspi.wait_for(lambda: atspi.main_window(app), role="list item", name="Tirages"))
        entry = atspi.wait_for(lambda: atspi.main_window(app), role="text", name="N° tiré (clavier)")
        time.sleep(2)
        for number in ("17", "42", "17"):
            atspi.focus(entry)
            atspi.type_text(number)
            atspi.key("Return")
            time.sleep(2)
        # Away and back: the entry's description says the last draw.
        atspi.key("Tab")
        time.sleep(0.7)
        atspi.chord("Shift", "Tab")
        time.sleep(2)
        for _ in range(8):
            atspi.key("Tab")
            time.sleep(0.7)
        time.sleep(2)
    finally:
        app.stop()
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()
            orca.wait()
    spoken = []
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.search(r"SPEECH OUTPUT: '([^']*)'", line)
            if m and m.group(1).strip():
                spoken.append(m.group(1))
    for line in spoken:
        print(line)
    print(f"{len(spoken)} phrases")


if __name__ == "__main__":
    sys.exit(atspi.main(body))
