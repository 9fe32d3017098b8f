#!/bin/sh
# scripts/run-fuzzers takes a time that libFuzzer keeps as given, a whole
# number of seconds from 1 to a day, and refuses any other before building
# anything. A cmake of the test's own stands first on PATH and fails at
# once, so that a time let through ends the script there instead of building
# and fuzzing for it.
#
#   run-fuzzers-seconds-test.sh RUN_FUZZERS
set -u
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '#!/bin/sh\ntouch "%s/built"\nexit 97\n' "$dir" >"$dir/cmake"
chmod +x "$dir/cmake"
failures=0

# check SECONDS EXIT STDERR: the script must exit EXIT and print STDERR.
check() {
  rm -f "$dir/built"
  PATH="$dir:$PATH" "$script" "$1" base64 >"$dir/out" 2>"$dir/err"
  ended=$?
  said=$(cat "$dir/err")
  if [ "$ended" != "$2" ] || [ "$said" != "$3" ]; then
    echo "FAIL: SECONDS '$1': exit $ended, '$said'; wanted exit $2, '$3'"
    failures=$((failures + 1))
  elif [ "$2" = 2 ] && [ -e "$dir/built" ]; then
    echo "FAIL: SECONDS '$1': refused only after the build had started"
    failures=$((failures + 1))
  fi
}

for refused in 0 00 86401 100000 4294967297 99999999999999999999 -1 1.5 60s ' 60' x; do
  check "$refused" 2 "run-fuzzers: SECONDS must be a whole number from 1 to 86400, not '$refused'"
done
# Taken: the script goes on to the build, which the stand-in fails.
for taken in 1 60 86400 086400; do
  check "$taken" 97 ""
done

[ $failures -eq 0 ] && echo "every time refused or taken as wanted"
[ $failures -eq 0 ]
