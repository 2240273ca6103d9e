#!/usr/bin/env bash
# scripts/run-suite --no-build on a scratch suite whose launcher is a stand-in:
# the emulator answers on COM1, a suite without a port is pointed there, a port
# the user chose stays, the clean-up works when the emulator has already gone,
# and a meter on COM1 is left to the programs. The meter's device is a scratch
# file, so a meter plugged into this machine changes nothing.
#   run_suite_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
SRC="$1"
BUILD="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

mkdir -p "$T/suite/Comun" "$T/run"
# The stand-in launcher: reads the meter's address, then ends the emulator
# (run-suite's child, found by its parent) before it ends itself.
cat >"$T/suite/Principal" <<'STUB'
#!/usr/bin/env bash
echo "${KVR_COM1:-}" >"$(dirname "$0")/com1"
[ -e "${KVR_COM1:-}" ] && echo yes >"$(dirname "$0")/pty"
for pid in $(pgrep -P "$PPID" kvr-emulator); do kill "$pid"; done
sleep 0.3
STUB
chmod +x "$T/suite/Principal"
run() { env -u KVR_COM1 XDG_RUNTIME_DIR="$T/run" KVR_BUILD="$BUILD" KVR_SUITE="$T/suite" \
          KVR_METER_DEVICE="$T/meter" "$SRC/scripts/run-suite" --no-build >"$T/out" 2>&1; }

printf '[VARIOS]\r\nPrimeraVez=NO\r\n[DATOS EMPRESA]\r\nLinea1=Obra\r\n' >"$T/suite/Comun/Configuracion.ini"
run
rc=$?
check "exits 0 with the emulator gone ($rc): $(cat "$T/out")" '[ $rc -eq 0 ]'
check "the launcher saw the pty" '[ -f "$T/suite/pty" ]'
check "the runtime folder is gone" '[ -z "$(ls -A "$T/run")" ]'
check "COM1 set where no port was" 'grep -q "^Puerto=COM1" "$T/suite/Comun/Configuracion.ini"'
check "the other settings stay" 'grep -q "^Linea1=Obra" "$T/suite/Comun/Configuracion.ini" && grep -q "^PrimeraVez=NO" "$T/suite/Comun/Configuracion.ini"'

printf '[VARIOS]\r\nPuerto=COM3\r\n' >"$T/suite/Comun/Configuracion.ini"
cp "$T/suite/Comun/Configuracion.ini" "$T/usuario.ini"
run
check "the user's port stays" 'cmp -s "$T/suite/Comun/Configuracion.ini" "$T/usuario.ini"'
check "the user is told where the emulator is" 'grep -q "choose COM1" "$T/out"'
check "the runtime folder is gone again" '[ -z "$(ls -A "$T/run")" ]'

# A meter on COM1: no emulator, and the settings stay as they were.
: >"$T/meter"
rm -f "$T/suite/pty" "$T/suite/com1"
printf '[VARIOS]\r\nPrimeraVez=NO\r\n' >"$T/suite/Comun/Configuracion.ini"
cp "$T/suite/Comun/Configuracion.ini" "$T/usuario.ini"
run
rc=$?
check "exits 0 with a meter on COM1 ($rc): $(cat "$T/out")" '[ $rc -eq 0 ]'
check "the launcher got no emulator" '[ -f "$T/suite/com1" ] && [ -z "$(cat "$T/suite/com1")" ] && [ ! -f "$T/suite/pty" ]'
check "the settings stay with a meter" 'cmp -s "$T/suite/Comun/Configuracion.ini" "$T/usuario.ini"'
exit $fail
