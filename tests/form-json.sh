#!/bin/sh
# SPDX-License-Identifier: MIT
# shodovac-form-json prints the form's table as JSON that a script can read:
# every control once, in the table's order with its id, the window's sizes,
# and a tab chain of controls that the table has.
# Usage: form-json.sh PATH/TO/shodovac-form-json
set -eu
"$1" | "${Python3:-python3}" -c '
import json, sys
f = json.load(sys.stdin)
c = f["controls"]
assert [x["id"] for x in c] == list(range(18)), "ids"
assert len({x["name"] for x in c}) == 18, "names"
assert f["title"] == "Shodovač", f["title"]
assert f["sizes"] == {"client_width": 629, "start_client_height": 294,
                      "settings_shown_height": 420, "settings_hidden_height": 296}, f["sizes"]
names = {x["name"]: x for x in c}
assert set(f["tab_chain"]) <= set(names), "tab chain"
n = names["cbNumeric"]
assert n["parent"] == "grpCompParams" and n["option"] == "--no-numeric", n
assert n["window_place"] == {"left": 432, "top": 368, "width": 185, "height": 17}, n
assert f["fonts"]["window"]["faces"][0] == "MS Sans Serif"
print("PASS")
'
