#!/usr/bin/env bash
# A real network share for the tests: a Samba server on 127.0.0.1 serving one
# folder, mounted through the FUSE client smbnetfs as workstations with
# clients of their own: stacja1 and stacja2 with one account, stacja3 and
# stacja4 as two people of one office with an account each (the users
# rachunek-ania and rachunek-bartek of the group rachunek-biuro, made here
# when missing), Samba's default create mask.
#
#   udzial.sh start FOLDER PORT   sets it up; the share is FOLDER/dane on the
#                                 server, FOLDER/stacja1/127.0.0.1:PORT/dane
#                                 ... FOLDER/stacja4/... on the workstations
#   udzial.sh stop FOLDER         unmounts and stops everything it started
#
# The served folder itself lives under /tmp, where the office accounts can
# reach it: FOLDER may sit in a private home (a clone in /root, a fresh
# mktemp -d) that nobody but its owner may enter. FOLDER/dane links to it.
#
# Where a share cannot be had here (no FUSE, not root, no Samba), start
# writes the reason into FOLDER/niedostepny and succeeds: the tests then skip
# and say why, and the test script repeats it at the end.
set -uo pipefail

command=$1
folder=$2

stop() {
  for station in stacja1 stacja2 stacja3 stacja4; do
    if mountpoint -q "$folder/$station" 2>/dev/null; then
      fusermount -u "$folder/$station" 2>/dev/null || fusermount -uz "$folder/$station" 2>/dev/null
    fi
  done
  # Only the processes started here, told by this folder in their command
  # lines. smbd runs in a session of its own: on its way out it signals its
  # whole process group.
  pkill -f "^smbnetfs $folder/" 2>/dev/null
  pkill -f "^smbd .* -s $folder/smb.conf" 2>/dev/null
  sleep 0.2
  if [ -f "$folder/serwer" ]; then
    served=$(cat "$folder/serwer")
    case "$served" in /tmp/rachunek-udzial.*) rm -rf "$served" ;; esac
  fi
  true
}

unavailable() {
  echo "$1" > "$folder/niedostepny"
  echo "udzial: $1" >&2
  stop
  exit 0
}

if [ "$command" = stop ]; then
  stop
  exit 0
fi

port=$3
stop
rm -rf "$folder"
mkdir -p "$folder"/{prywatne,blokady,stan,pamiec,pid,log,stacja1,stacja2,stacja3,stacja4}
served=$(mktemp -d /tmp/rachunek-udzial.XXXXXX) || unavailable "no folder for the share under /tmp"
echo "$served" > "$folder/serwer"
chmod 0755 "$served"
mkdir "$served/dane"
chmod 0777 "$served/dane"
ln -s "$served/dane" "$folder/dane"

[ "$(id -u)" -eq 0 ] || unavailable "the Samba server and the FUSE mounts need root"
[ -c /dev/fuse ] || unavailable "no /dev/fuse: FUSE cannot mount here"
for tool in smbd smbpasswd smbnetfs fusermount; do
  command -v "$tool" >/dev/null || unavailable "$tool is not installed"
done

cat > "$folder/smb.conf" <<EOF
[global]
  interfaces = 127.0.0.1
  bind interfaces only = yes
  disable netbios = yes
  smb ports = $port
  server min protocol = SMB2_10
  private dir = $folder/prywatne
  lock directory = $folder/blokady
  state directory = $folder/stan
  cache directory = $folder/pamiec
  pid directory = $folder/pid
  ncalrpc dir = $folder/blokady/ncalrpc
  log file = $folder/log/smbd.%m
  passdb backend = tdbsam:$folder/prywatne/passdb.tdb
  map to guest = never
[dane]
  path = $served/dane
  read only = no
EOF

getent group rachunek-biuro >/dev/null || groupadd rachunek-biuro || unavailable "groupadd failed"
for user in rachunek-ania rachunek-bartek; do
  id "$user" >/dev/null 2>&1 || useradd -M -N -g rachunek-biuro -d /nonexistent -s /usr/sbin/nologin "$user" \
    || unavailable "useradd $user failed"
done
# The office's folder: the group's, new entries keep the group.
mkdir -p "$folder/dane/biuro"
chgrp rachunek-biuro "$folder/dane/biuro"
chmod 2775 "$folder/dane/biuro"

password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
for user in root rachunek-ania rachunek-bartek; do
  printf '%s\n%s\n' "$password" "$password" | smbpasswd -c "$folder/smb.conf" -s -a "$user" >/dev/null \
    || unavailable "smbpasswd could not add the test user $user"
done
setsid smbd -F --no-process-group -s "$folder/smb.conf" > "$folder/log/smbd.out" 2>&1 &

for attempt in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null && break
  sleep 0.1
done
(exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null || unavailable "smbd did not listen on 127.0.0.1:$port"

accounts=(root root rachunek-ania rachunek-bartek)
for n in 1 2 3 4; do
  mkdir -p "$folder/dom$n/.smb"
  config="$folder/dom$n/.smb/smbnetfs.conf"
  cat > "$config" <<EOF
auth "127.0.0.1" "${accounts[$((n - 1))]}" "$password"
smb_query_browsers "false"
use_libsecret "false"
EOF
  chmod 600 "$config"
  HOME="$folder/dom$n" setsid smbnetfs "$folder/stacja$n" -f -o "config=$config" > "$folder/log/stacja$n.out" 2>&1 &
done

for n in 1 2 3 4; do
  share="$folder/stacja$n/127.0.0.1:$port/dane"
  for attempt in $(seq 100); do
    ls "$share" >/dev/null 2>&1 && break
    sleep 0.1
  done
  ls "$share" >/dev/null 2>&1 || unavailable "smbnetfs could not mount the share at $share"
done
for n in 1 2 3 4; do
  echo "$folder/stacja$n/127.0.0.1:$port/dane" > "$folder/stacja$n.sciezka"
done
exit 0
