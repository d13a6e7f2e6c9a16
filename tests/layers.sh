#!/bin/bash
# The source folders are layers: a file includes headers of its own layer
# and of the layers below it, never of one above. The executable's entry
# (host/*/entry_main.cpp) and the Linux stand-in for the window layer
# (host/linux/bind_windows.cpp) sit on top of everything.
# usage: layers.sh SRC
set -u
src=$1
order=(host engine eval data flow runtime ui dialogs)
rank() { local i; for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && echo "$i" && return; done; echo -1; }
fail=0
while IFS= read -r file; do
    rel=${file#$src/}
    case $rel in host/*/entry_main.cpp|host/linux/bind_windows.cpp) continue ;; esac
    own=$(rank "${rel%%/*}")
    while IFS= read -r inc; do
        layer=${inc%%/*}
        r=$(rank "$layer")
        if [ "$r" -lt 0 ] || [ "$r" -gt "$own" ]; then
            echo "FAIL: $rel includes $inc (layer $layer above ${rel%%/*})"
            fail=1
        fi
    done < <(sed -n 's/^#include "\([a-z_]*\/[^"]*\)".*/\1/p' "$file")
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)
[ $fail = 0 ] && echo "layers: every include goes down"
exit $fail
