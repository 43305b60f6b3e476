; Installateur Windows de Ferovine (Inno Setup 6) : voir docs/windows.md.
; Attend les fichiers rassemblés par windeployqt dans deploy\ à la racine du dépôt.
[Setup]
AppId={{6F1B7D52-0C1E-4C55-9E51-FEA0F1C0A7E2}
AppName=Ferovine
AppVersion=2.2.5
AppPublisher=Ferovine
AppPublisherURL=https://www.ferovine.fr
DefaultDirName={autopf}\Ferovine
DefaultGroupName=Ferovine
OutputBaseFilename=ferovine-2.2.5-installation
ArchitecturesInstallIn64BitMode=x64
Compression=lzma2
SolidCompression=yes

[Languages]
Name: "fr"; MessagesFile: "compiler:Languages\French.isl"

[Files]
Source: "..\..\deploy\*"; DestDir: "{app}"; Flags: recursesubdirs

[Icons]
Name: "{group}\Ferovine"; Filename: "{app}\ferovine.exe"
Name: "{autodesktop}\Ferovine"; Filename: "{app}\ferovine.exe"; Tasks: desktopicon

[Tasks]
Name: "desktopicon"; Description: "Créer une icône sur le Bureau"

[Run]
Filename: "{app}\ferovine.exe"; Description: "Lancer Ferovine"; Flags: nowait postinstall skipifsilent
