#!/bin/sh
# The suite's package installed by standard tools as the setup wizard installs it with its
# default choices (into ~/Varnholt/, with the menu entry and the desktop shortcut): bench_install's
# reference for the wizard. It leaves the same files, folders, modes and contents: the program
# folder (cp -a), the entries (desktop-file-install), the icons (xdg-icon-resource for the
# sizes it takes, cp -a for the scalable one), and the install log, install record and Add/Remove
# record written as the wizard writes them. For a fresh account whose home path needs no quoting
# in an entry or JSON: the Add/Remove record is written whole, not merged into one that is there.
# Usage: HOME=<account> install_by_standard_tools.sh PACKAGE-FOLDER
set -eu
export LC_ALL=C # globs in byte order, as the wizard lists a folder

package=$1
case $package in /*) ;; *) package=$PWD/$package ;; esac
name=Varnholt
home=${HOME%/}
share=$home/.local/share
dest=$home/Varnholt
log=$dest/uninstall.log
store=$share/Kestrelle
theme=$share/icons/hicolor
menu=$share/applications
desktop=$home/Desktop

# The record is named by the install folder's real path, as the wizard names it.
cd -P "$home"
sum=$(printf %s "$PWD/Varnholt" | sha256sum)
hash=${sum%"${sum#????????????????????????????????}"}
# The wizard's own folders, each recorded if it makes it (the record itself lies in one).
made=
for folder in "$store" "$store/installs"; do
    [ -d "$folder" ] || made="$made $folder"
done
mkdir -p "$store/installs"
mask=$(umask)
umask 077
exec 3>>"$store/installs/$hash.record"
umask "$mask"
[ -s "$store/installs/$hash.record" ] || printf 'KESTRELLE-RECORD %s\n' "$hash" >&3

# Entries of the record go in before what they stand for; lines of the log after it.
record() { printf '%s %s\n' "$1" "$2" >&3; }
logLine() { printf '%s%s\r\n' "$1" "$2" >>"$log"; }
for folder in $made; do
    record +D "$folder"
done

# The program folder: the help folder, file by file in byte order (a folder before what is in
# it), the system folder, and the programs with their list and icons.
record +D "$dest"
mkdir "$dest"
logLine DIR= "$dest/"
record +D "$dest/help"
recordTree() {
    for entry in "$1"/*; do
        if [ -d "$entry" ]; then
            record +D "$2/${entry##*/}"
            recordTree "$entry" "$2/${entry##*/}"
        elif [ -e "$entry" ]; then
            record +F "$2/${entry##*/}"
        fi
    done
}
recordTree "$package/help" "$dest/help"
for folder in "$store/Windows" "$store/Windows/system32"; do
    [ -d "$folder" ] || record +D "$folder"
done
mkdir -p "$store/Windows/system32"
for file in "$package"/Suite/*; do
    record +F "$dest/${file##*/}"
done
cp -a "$package/help" "$package/Suite/." "$dest/"
logLine DIR= "$dest/help"
for file in "$package"/Suite/*; do
    logLine FILE= "$dest/${file##*/}"
done

# The icons, scalable first, then each size the package has.
for level in "$share/icons" "$theme"; do
    if [ ! -d "$level" ]; then
        record +D "$level"
    fi
done
folders=
icons=
for size in scalable 16 22 24 32 48 64 128 256 512; do
    if [ "$size" = scalable ]; then
        source=$dest/$name.svg folder=$theme/scalable/apps target=$name.svg
    else
        source=$dest/$name-$size.png folder=$theme/${size}x$size/apps target=$name.png
    fi
    [ -f "$source" ] || continue
    [ -d "${folder%/apps}" ] || record +D "${folder%/apps}"
    [ -d "$folder" ] || record +D "$folder"
    record +F "$folder/$target"
    folders="$folders $folder"
    icons="$icons $size"
done
# Folders an account can read, as the wizard makes them (xdg-icon-resource makes its own private).
# shellcheck disable=SC2086
mkdir -p $folders
pngs=
for size in $icons; do
    if [ "$size" = scalable ]; then
        cp -a "$dest/$name.svg" "$theme/scalable/apps/$name.svg"
    else
        xdg-icon-resource install --mode user --novendor --noupdate --size "$size" "$dest/$name-$size.png" "$name"
        pngs="$pngs $theme/${size}x$size/apps/$name.png"
    fi
done
# xdg-icon-resource copies for the user alone (umask 077); the wizard's icons keep the package's mode.
# shellcheck disable=SC2086
[ -z "$pngs" ] || chmod 0644 $pngs
for size in $icons; do
    if [ "$size" = scalable ]; then
        logLine FILE= "$theme/scalable/apps/$name.svg"
    else
        logLine FILE= "$theme/${size}x$size/apps/$name.png"
    fi
done

# The menu entry and the desktop shortcut. The record names each entry's temporary file, as the
# wizard's does, for an entry it writes beside its name and renames.
entries=$(mktemp -d)
printf '%s\n' '[Desktop Entry]' Type=Application "Name=$name" \
    'Comment=Calculators for buying and holding a home with a bond' "Icon=$name" \
    'Categories=Office;Finance;' "Exec=$dest/$name" "Path=$dest" "X-Kestrelle-Shortcut=$name" \
    >"$entries/$name.desktop"
for folder in "$menu" "$desktop"; do
    record +F "$folder/$name.desktop"
    record +F "$folder/.$name.desktop.new"
    record -F "$folder/.$name.desktop.new"
    original=
    [ "$folder" != "$desktop" ] || original=--delete-original
    # shellcheck disable=SC2086
    desktop-file-install --dir="$folder" --mode=0755 --remove-key=X-Desktop-File-Install-Version \
        $original "$entries/$name.desktop"
done
rmdir "$entries"
logLine SHORTCUT: '..\Programs-'"$name"
logLine SHORTCUT: '..\..\Desktop-'"$name"
# The files the programs write beside themselves, as the setup script lists them, each recorded
# first.
# shellcheck disable=SC1003 # a backslash, the script's folder separator
sed -n '/<WRITTEN FILES>/,/<\/WRITTEN FILES>/p' "$package/InstallLog.dat" | tr -d '\r' | sed '1d;$d' |
    tr '\\' / | while IFS= read -r written; do
    [ -n "$written" ] || continue
    record +W "$dest/$written"
    logLine WRITTEN= "$dest/$written"
done
logLine PROGRAMNAME= "$name"
exec 3>&-

# The Add/Remove record, replaced whole once it is on the disk.
registry=$store/registry.json
# shellcheck disable=SC1003 # backslashes as JSON writes them
printf '{\n    "HKEY_LOCAL_MACHINE": {\n        "%s": {\n            "DisplayName": "%s",\n            "UninstallString": "%s"\n        }\n    }\n}\n' \
    'Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\'"$name" "$name" "$dest/Uninstall" \
    >"$registry.new"
sync -d "$registry.new"
mv -f "$registry.new" "$registry"
