"""The core's folders include only the folders before them, and nothing of the faces:
a method family never reaches up into the records or the windows' models, and the core
stays free of Qt and of the station files. Run: check_include_order.py SOURCE_DIR."""

import pathlib
import re
import sys

ORDER = ["text", "vector", "schema", "historical", "standard", "record", "models"]
INCLUDE = re.compile(r'#include [<"]([^>"]+)[>"]')


def problems(root):
    for path in sorted((root / "core").glob("*/*")):
        folder = path.parent.name
        if folder not in ORDER:
            yield f"{path}: core/{folder}/ is not one of the core's folders {ORDER}"
            continue
        for header in INCLUDE.findall(path.read_text(encoding="utf-8")):
            parts = header.split("/")
            if parts[0] in ("station", "batch", "ui") or header.startswith("Q"):
                yield f"{path}: includes {header}, outside the core"
            elif parts[0] == "core" and len(parts) == 3 and ORDER.index(parts[1]) > ORDER.index(folder):
                yield f"{path}: core/{folder}/ includes {header}, a folder after it"


if __name__ == "__main__":
    found = list(problems(pathlib.Path(sys.argv[1])))
    print("\n".join(found) or "every include of the core keeps to the folders' order")
    sys.exit(1 if found else 0)
