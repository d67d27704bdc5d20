# Shared by the two set-up commands: configure and build a tree quietly, one
# short line per stage, with the full output in a log file beside the tree.

# The compiler launcher: ccache when the machine has it, so that a second run
# (and CI on the same machine) rebuilds only what changed.
ce_launcher_args() {
  if command -v ccache >/dev/null 2>&1; then
    echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  fi
}

# ce_configure DIR CMAKE-ARGS...: logs to DIR.configure.log; on failure shows its end.
ce_configure() {
  local dir=$1; shift
  mkdir -p "$(dirname "$dir")"
  # shellcheck disable=SC2046
  if ! cmake -S . -B "$dir" -G Ninja $(ce_launcher_args) "$@" >"$dir.configure.log" 2>&1; then
    echo "configuring $dir failed; the last lines of $dir.configure.log:" >&2
    tail -n 30 "$dir.configure.log" >&2
    return 1
  fi
}

# ce_build DIR [TARGET...]: logs to DIR.build.log and reports "building N of M"
# on one line (rewritten in place on a terminal, every tenth step otherwise);
# on failure shows the errors.
ce_build() {
  local dir=$1; shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  local status=0 line step total last=-1
  local tty=0
  [ -t 1 ] && tty=1
  : >"$dir.build.log"
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$dir.build.log"
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      step=${BASH_REMATCH[1]}; total=${BASH_REMATCH[2]}
      if [ $tty -eq 1 ]; then
        printf '\rbuilding %s of %s' "$step" "$total"
      elif [ $((step * 10 / total)) -ne "$last" ] || [ "$step" -eq "$total" ]; then
        last=$((step * 10 / total)); echo "building $step of $total"
      fi
    fi
  done < <(cmake --build "$dir" -j "$(nproc)" "${targets[@]}" 2>&1; echo "exit $?")
  if [ $tty -eq 1 ]; then printf '\n'; fi
  status=$(tail -n 1 "$dir.build.log" | sed -n 's/^exit //p')
  if [ "${status:-1}" -ne 0 ]; then
    echo "building $dir failed; the errors from $dir.build.log:" >&2
    grep -E "error|Error" "$dir.build.log" | head -n 40 >&2
    return 1
  fi
}
