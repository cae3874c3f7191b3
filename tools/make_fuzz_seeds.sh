#!/usr/bin/env bash
# Writes the fuzzers' seed corpora (fuzz/corpus/<target>/) from the shipped assets and a fresh
# profile. Run after the assets' formats change; commit the result.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/dev/app/tankarena}
out=fuzz/corpus
rm -rf "$out"
mkdir -p "$out"/{preferences,profile,tables,template,skeleton,ui_package,ad_config,ad_answer,settings}

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$game" --headless --data-dir "$data" --save-profile >/dev/null
cp "$data/prefs.json" "$out/preferences/first_run.json"
echo '{"coins": 5, "name": "x"}' > "$out/preferences/small.json"
"$game" --headless --data-dir "$data" --dump-profile > "$out/profile/first_run.json"

# The table entry's first byte picks the table: 0 tank1, 1 bullet1, 2 shop, 3 task.
i=0
for t in tank1 bullet1 shop task; do
  { printf "\\x0$i"; cat "assets/Data/$t.json"; } > "$out/tables/$t.bin"
  i=$((i + 1))
done

for f in Prefabs/Map.json Prefabs/tanks/tank_1.json Prefabs/Boxes/box_2.json \
         Prefabs/Buffers/buffer_1.json Prefabs/Explosions/boom_1.json Prefabs/Tankh/trail.json; do
  cp "assets/$f" "$out/template/$(echo "$f" | tr / _)"
done
for f in Bullets/*.json; do
  [ -e "assets/Prefabs/$f" ] || continue
  cp "assets/Prefabs/$f" "$out/template/$(basename "$f")"
  break
done
python3 - "$out/skeleton" <<'PY'
import json, sys, glob, os
for path in sorted(glob.glob('assets/Prefabs/tanks/*.json'))[:3] + sorted(glob.glob('assets/Prefabs/Explosions/*.json'))[:2]:
    def walk(o):
        if isinstance(o, dict):
            if 'bones' in o:
                return o
            for v in o.values():
                r = walk(v)
                if r: return r
        elif isinstance(o, list):
            for v in o:
                r = walk(v)
                if r: return r
    s = walk(json.load(open(path)))
    if s:
        json.dump(s, open(os.path.join(sys.argv[1], os.path.basename(path)), 'w'))
PY
cp assets/UI/splash.json assets/UI/sample.json "$out/ui_package/"
# The ad configuration: the shipped default, the empty one, units of every kind; the server's
# answer also as a wrong type and as something that is not JSON at all.
for t in ad_config ad_answer; do
  cp assets/ZUVConfig/android_1001.json "$out/$t/"
  echo '{}' > "$out/$t/empty.json"
  echo '{"IAD":{"startFromTimes":2,"adUnit":[{"network":"Facebook","adUnitId":"f"},{"network":"Mopub","adUnitId":"m"}]},"RAD":{"max":0,"adUnit":[{"network":"Admob","adUnitId":"a"}]}}' > "$out/$t/units.json"
done
echo '{"MAX_LOAD_TIMES":"3"}' > "$out/ad_answer/wrong_type.json"
printf '<html>busy</html>' > "$out/ad_answer/not_json.txt"
# The launcher's settings.json: the README's example, every key at the top and per network, the
# edges of each range, and keys of the wrong type.
s=$out/settings
echo '{"adServer": "https://ads.example.com", "adSim": {"seed": 7, "fill": 0.8, "Unity": {"latency": [1, 3]}}}' > "$s/example.json"
echo '{}' > "$s/empty.json"
echo '{"adServer": "http://127.0.0.1:8080", "adSim": {"seed": 18446744073709551615, "fill": 1, "latency": 0, "showFailure": 0, "expireSeconds": 604800, "interstitialSeconds": 5, "rewardedSeconds": 15, "Admob": {"fill": 0, "latency": [0, 3600]}, "Facebook": {"showFailure": 1, "expireSeconds": 0}, "Unity": {"rewardedSeconds": 0.5}}}' > "$s/all_keys.json"
echo '{"adServer": "http://[::1]:9000/ads?x=1", "adSim": {"latency": [2, 1], "fill": -0.1}}' > "$s/out_of_range.json"
echo '{"adServer": 5, "adSim": {"seed": -1, "Admob": [], "latency": "1"}, "other": null}' > "$s/wrong_types.json"
echo "seeds written to $out"
