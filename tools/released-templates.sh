#!/usr/bin/env bash
# released-templates.sh: copies every version of the default report templates
# (data/Reports/Sporvex/<language>/report1.xml) in the history of the checked-out branch, and the
# files as they are now, to data/Reports/Released/<language>/report1-<digest>.xml (<digest>: the
# first 12 digits of the text's SHA-256). A project that stores one of them gets today's default
# template of that language instead. Run it after changing a default template.
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"
digest() { sha256sum | cut -c1-12; }
for folder in data/Reports/Sporvex/*/; do
    folder=${folder%/}
    language=$(basename "$folder")
    file=$folder/report1.xml
    out=data/Reports/Released/$language
    mkdir -p "$out"
    keep() { # the text on standard input
        local text
        text=$(mktemp)
        cat >"$text"
        mv "$text" "$out/report1-$(digest <"$text").xml"
    }
    for commit in $(git rev-list HEAD -- "$file"); do
        git cat-file -e "$commit:$file" 2>/dev/null || continue
        git cat-file blob "$commit:$file" | keep
    done
    keep <"$file"
    chmod 644 "$out"/*.xml
    echo "$out: $(ls "$out" | wc -l) templates"
done
