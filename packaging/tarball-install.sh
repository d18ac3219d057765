#!/bin/sh
# Installs KeldPort from this unpacked folder into a prefix: ~/.local when none is named (no
# root needed), or for instance /usr/local for every user (run it as root then). The programs
# go to PREFIX/bin, which most systems have on the PATH, and the menu entry starts
# PREFIX/bin/keld by its full path, so it works whatever PATH the desktop was started with.
#   ./install.sh [PREFIX]            installs (again, or over an older version)
#   ./install.sh --remove [PREFIX]   removes what it installed there
set -eu

here=$(cd "$(dirname "$0")" && pwd)
remove=no
if [ "${1:-}" = --remove ]; then
  remove=yes
  shift
fi
if [ $# -gt 1 ] || [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  echo "usage: install.sh [--remove] [PREFIX]   (PREFIX: ~/.local when none is named)" >&2
  exit 2
fi
prefix=${1:-${HOME:?HOME is not set: name a prefix}/.local}
case $prefix in
  /*) ;;
  *) prefix=$(pwd)/$prefix ;;
esac
# The menu entry names the program in double quotes, in which these would need escapes.
case $prefix in
  *[\"\`\$\\%]*)
    echo "install.sh: choose a prefix without \", \`, \$, \\ or %: $prefix" >&2
    exit 2
    ;;
esac

entry=share/applications/org.keldport.keld.desktop

# This folder's files, one a line; games/NAME is installed as bin/NAME.
files() { (cd "$here" && find games share -type f | LC_ALL=C sort); }
target_of() {
  case $1 in
    games/*) echo "$prefix/bin/${1#games/}" ;;
    *) echo "$prefix/$1" ;;
  esac
}

refresh_menu() {
  if command -v update-desktop-database > /dev/null 2>&1; then
    update-desktop-database -q "$prefix/share/applications" 2> /dev/null || true
  fi
}

if [ $remove = yes ]; then
  files | while IFS= read -r file; do rm -f "$(target_of "$file")"; done
  rmdir "$prefix/share/doc/keldport" 2> /dev/null || true
  refresh_menu
  echo "KeldPort removed from $prefix (your game files and settings in ~/.local/share/KeldPort stay)"
  exit 0
fi

files | while IFS= read -r file; do
  target=$(target_of "$file")
  mkdir -p "$(dirname "$target")"
  # A copy beside the target, then a rename: a running keld keeps its old file.
  if [ "$file" = "$entry" ]; then
    while IFS= read -r line; do
      case $line in
        Exec=keld*) printf 'Exec="%s/bin/keld"%s\n' "$prefix" "${line#Exec=keld}" ;;
        *) printf '%s\n' "$line" ;;
      esac
    done < "$here/$file" > "$target.new"
  else
    cp "$here/$file" "$target.new"
  fi
  mv -f "$target.new" "$target"
done
refresh_menu

echo "KeldPort installed into $prefix: start \"Grimwold (KeldPort)\" from the menu, or $prefix/bin/keld."
echo "Copy your game files into ~/.local/share/KeldPort/KELD/Game (man 6 keld tells more)."
case :$PATH: in
  *:"$prefix/bin":*) ;;
  *) echo "Note: $prefix/bin is not on your PATH; add it to start keld and keld-tool by name." ;;
esac
