#!/usr/bin/env bash
# No script that runs under `set -o pipefail` pipes into a reader that may quit
# before the writer is done (grep -q, grep -m, head): the writer's SIGPIPE would
# fail the pipeline although the reader found what it wanted. Capture the output
# first and match the captured text instead. Names every such line.
set -u
source_dir=${1:?usage: check-early-exit-readers.sh SOURCE_DIR}
cd "$source_dir" || exit 1
reader='\|[[:space:]]*(grep([[:space:]]+-[^[:space:]]*)*[[:space:]]+-[a-zA-Z]*[qm]|head)([[:space:]]|$)'
# The Makefile and every tracked file that is a shell script by name or first line.
shell_files() {
  local f first
  git ls-files | while IFS= read -r f; do
    case $f in
      Makefile | *.sh | *.mk) echo "$f" ;;
      *)
        [ -f "$f" ] || continue
        first=
        IFS= read -r first <"$f" || true
        [[ $first =~ ^#!.*(bash|sh) ]] && echo "$f"
        ;;
    esac
  done
}
found=0
while IFS= read -r file; do
  grep -q 'pipefail' "$file" || continue
  hits=$(grep -nE "$reader" "$file" | grep -v '^[0-9]*:[[:space:]]*#')
  [ -z "$hits" ] && continue
  echo "$hits" | sed "s|^|$file:|"
  found=1
done < <(shell_files)
if [ "$found" -ne 0 ]; then
  echo "FAIL: early-exiting readers under pipefail (lines above)"
  exit 1
fi
echo "ok: no early-exiting reader under pipefail"
