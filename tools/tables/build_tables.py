#!/usr/bin/env python3
"""Builds the game's table documents from data/, and stops on data that does not hold together."""
import argparse
import json
import sys
from pathlib import Path

import areas
import checks
import documents
from database import Database
from sources import DataError

DEFAULT_DATA = Path(__file__).resolve().parents[2] / "data"
MAX_SHOWN_ERRORS = 40


def build(data_folder):
    """Returns the filled database; its `errors` and `warnings` tell whether it is sound."""
    db = Database(data_folder)
    try:
        for area in areas.IN_BUILD_ORDER:
            area.build(db)
        checks.run(db)
    except DataError as error:
        db.errors.append(str(error))
    return db


def write_store_prices(db, path):
    prices = {row["BM_PID"]: row["BM_Price"] for row in db.tables["BM"].values() if row.get("BM_PID")}
    path.write_text(json.dumps(prices))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--data", type=Path, default=DEFAULT_DATA, help="the data folder")
    parser.add_argument("--out", type=Path, help="where the documents go; without it the data is only checked")
    parser.add_argument("--prices", type=Path, help="the file for the store products' prices in won")
    parser.add_argument("--strict", action="store_true", help="treat warnings as errors")
    options = parser.parse_args()

    db = build(options.data)
    errors = db.errors + (db.warnings if options.strict else [])
    if not options.strict:
        for warning in db.warnings:
            print(f"warning: {warning}", file=sys.stderr)
    for error in errors[:MAX_SHOWN_ERRORS]:
        print(f"error: {error}", file=sys.stderr)
    if len(errors) > MAX_SHOWN_ERRORS:
        print(f"... and {len(errors) - MAX_SHOWN_ERRORS} more errors", file=sys.stderr)
    if errors:
        return 1
    if options.out:
        documents.write_all(db, options.out)
    if options.prices:
        write_store_prices(db, options.prices)
    return 0


if __name__ == "__main__":
    sys.exit(main())
