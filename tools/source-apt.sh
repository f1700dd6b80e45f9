# Sourced by tools/build-sdl2 and tools/build-web: source_apt DIR makes DIR (emptied) a
# private apt state that knows the machine's own package sources as source-package
# entries, and sets the array apt_opts that points apt-get at it. Nothing of the
# system's apt configuration changes.
source_apt() {
  local dir=$1 f
  rm -rf "$dir"
  mkdir -p "$dir/lists/partial" "$dir/sources"
  : >"$dir/empty.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$dir/sources/from-lists.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f" >"$dir/sources/$(basename "$f")"
  done
  apt_opts=(-q -o "Dir::Etc::SourceList=$dir/empty.list" -o "Dir::Etc::SourceParts=$dir/sources"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache::Archives=$dir")
}
