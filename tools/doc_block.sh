#!/bin/sh
# Prints the fenced block of a Markdown file whose first line is MARK (such as "# recipe: slurm"),
# without that line, so that the recipes of docs/batch.md are run as the document shows them.
# usage: tools/doc_block.sh MARK FILE.md   (status 1 when no block starts with MARK)
awk -v mark="$1" '
  /^```/ { if (inside) { inside = 0; if (found) exit } else { inside = 1; first = 1 }; next }
  inside && first { first = 0; if ($0 == mark) { found = 1; next } }
  inside && found { print }
  END { if (!found) exit 1 }' "$2"
