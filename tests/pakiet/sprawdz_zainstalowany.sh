#!/usr/bin/env bash
# The Debian package as a new office meets it: unpacked into a scratch root,
# its commands run by an ordinary user (as root: "nobody"), every printing
# command of the tool making a PDF that reads back, e-mail handed to a
# stand-in mail program, each window started offscreen on a folder made by
# `rachunki zaloz`. Usage: sprawdz_zainstalowany.sh PACKAGE.deb
set -euo pipefail

deb=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
dpkg-deb -x "$deb" "$scratch/root"
bin=$scratch/root/usr/bin
home=$scratch/dom
dane=$scratch/dane
pdf=$scratch/pdf
stand_in=$scratch/poczta
mkdir -p "$home" "$pdf" "$stand_in" "$scratch/run"
chmod 700 "$scratch/run"

# The mail program: xdg-email notes what it was given; xdg-settings names one.
cat >"$stand_in/xdg-email" <<'SCRIPT'
#!/bin/sh
printf '%s\n' "$@" >"$HOME/wyslano"
SCRIPT
cat >"$stand_in/xdg-settings" <<'SCRIPT'
#!/bin/sh
echo thunderbird.desktop
SCRIPT
chmod 755 "$stand_in/xdg-email" "$stand_in/xdg-settings"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$home" "$pdf" "$scratch/run"
  chmod 777 "$scratch"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run() {
  env -i HOME="$home" PATH="$stand_in:/usr/bin:/bin" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR="$scratch/run" "${as_user[@]}" "$@"
}
fail() {
  echo "sprawdz_zainstalowany: $*" >&2
  exit 1
}
reads() { # PDF TEXT
  [ -s "$1" ] || fail "no PDF $1"
  pdftotext "$1" - | grep -q "$2" || fail "$1 does not read \"$2\""
}

run "$bin/rachunki" zaloz "$dane" >/dev/null
run "$bin/rachunki" --katalog "$dane" firma --sprzedawca1 "Zakład Usługowy Anna Nowak" >/dev/null
miesiac=$(date +%Y-%m)
printf 'Nabywca;Usługa;Ilość;Cena;Forma zapłaty\nJan Kowalski;Strzyżenie;1;45;Gotówka\n' >"$scratch/wiersze.csv"
chmod 644 "$scratch/wiersze.csv"
run "$bin/rachunki" --katalog "$dane" wystaw "$scratch/wiersze.csv" >/dev/null
run "$bin/rachunki" --katalog "$dane" lista | grep -q "Jan Kowalski" || fail "lista shows no bill"

run "$bin/rachunki" --katalog "$dane" drukuj 2 --pdf "$pdf/r.pdf" >/dev/null
reads "$pdf/r.pdf" "Rachunek nr 1/"
run "$bin/rachunki" --katalog "$dane" drukuj 2 --duplikat --pdf "$pdf/d.pdf" >/dev/null
reads "$pdf/d.pdf" "DUPLIKAT"
mkdir -p "$pdf/miesiac" && chmod 777 "$pdf/miesiac"
run "$bin/rachunki" --katalog "$dane" drukuj --miesiac "$miesiac" --pdf "$pdf/miesiac" >/dev/null
reads "$(ls "$pdf"/miesiac/*.pdf | head -1)" "Rachunek nr 1/"
mkdir -p "$pdf/wystaw" && chmod 777 "$pdf/wystaw"
run "$bin/rachunki" --katalog "$dane" wystaw "$scratch/wiersze.csv" --pdf "$pdf/wystaw" >/dev/null
reads "$(ls "$pdf"/wystaw/*.pdf | head -1)" "Rachunek nr 2/"
# The income record of the year, for the tax office: a rate set, the
# taxpayer named, the file written where the user may write.
run "$bin/rachunki" --katalog "$dane" firma --nip-sprzedawcy 5260250274 >/dev/null
run "$bin/rachunki" --katalog "$dane" stawki --domyslna 8,5 --urzad 1471 --imie Anna --nazwisko Nowak \
  --data-urodzenia 1980-05-17 >/dev/null
run "$bin/rachunki" --katalog "$dane" ewidencja --rok "$(date +%Y)" --jpk "$pdf/jpk.xml" >/dev/null \
  || fail "ewidencja made no JPK file"
grep -q "<K_9>8.5</K_9>" "$pdf/jpk.xml" || fail "the JPK file holds no bill at its rate"
xmllint --noout --nonet --schema "$(dirname "$0")/../rachunki/jpk_ewp/Schemat_JPK_EWP(4)_v1-0.xsd" "$pdf/jpk.xml" \
  2>/dev/null || fail "the JPK file does not pass the Ministry's schema"
run "$bin/rachunki" --katalog "$dane" ewidencja --rok "$(date +%Y)" --csv "$pdf/ewidencja.csv" >/dev/null
grep -q "Razem" "$pdf/ewidencja.csv" || fail "the CSV record has no sums"
run "$bin/rachunki" --katalog "$dane" wyslij 2 --do biuro@example.pl >/dev/null
grep -qx -- --attach "$home/wyslano" || fail "the mail program got no attachment"
reads "$(sed -n 2p "$home/wyslano")" "Rachunek nr 1/"

# The first command of the day started the day's backup in the background,
# on the user's own disk, read back and checked; the tool lists it.
for attempt in $(seq 100); do
  ls "$home"/.local/share/rachunek/kopie/*/kopia-rachunki-*.tar.gz >/dev/null 2>&1 && break
  sleep 0.1
done
kopia=$(ls "$home"/.local/share/rachunek/kopie/*/kopia-rachunki-*.tar.gz 2>/dev/null | head -1)
[ -n "$kopia" ] || fail "no daily backup was made"
run "$bin/rachunki" --katalog "$dane" kopia --automatyczna | grep -q "Dzisiejsza kopia zapasowa już jest" \
  || fail "a second daily backup was made the same day"
run "$bin/rachunki" odtworz "$kopia" "$scratch/run/odtworzony" >/dev/null || fail "the daily backup does not restore"
[ -f "$scratch/run/odtworzony/ADMINI/rachunek.dat" ] || [ -f "$scratch/run/odtworzony/Admini/rachunek.dat" ] \
  || fail "the restored backup holds no bill parameters"

# Each window starts and keeps running on the new folder, the register
# window as its desktop entry starts it.
for window in rachunek "rachunek --rejestr" ustawnik kartoteka; do
  status=0
  log="$scratch/${window// /}.log"
  (cd "$dane" && run timeout 3 "$bin/"$window >"$log" 2>&1) || status=$?
  [ "$status" -eq 124 ] || { cat "$log" >&2; fail "$window ended with status $status"; }
done
echo "sprawdz_zainstalowany: the unpacked package prints, sends, keeps the income record and starts its windows as an ordinary user"
