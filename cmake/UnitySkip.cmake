# With TERMIVO_UNITY the files of a folder compile in batches that share one anonymous
# namespace. These files define file-local names that another file of their folder defines too,
# and compile alone. A new clash shows as a redefinition in the sanitizer trees: rename the
# file-local name, or list the file here.
set(TERMIVO_UNITY_SKIP
)
