#!/usr/bin/env python3
"""Reads one of kesdol's JSON documents as a script of the board's web site would.

Usage: json_document_reader.py SCHEMA DOCUMENT

The document is read as UTF-8 and parsed by Python's json, then checked against the schema with
jsonschema. A document the schema takes prints its values one a line, in the document's order,
as PATH=VALUE: "$" is the document, an object is "{KEY,...}" (its keys in order), an array
"[COUNT]", a string "s:" and the hex of its UTF-8 bytes, a whole number "i:" and its digits. A
document it refuses prints "invalid: " and the first reason. A schema that is not one of draft
2020-12, or a document that is not JSON, exits 2.
"""

import json
import sys

import jsonschema


def values(path, value):
    if isinstance(value, dict):
        yield f"{path}={{{','.join(value)}}}"
        for key, item in value.items():
            yield from values(f"{path}.{key}", item)
    elif isinstance(value, list):
        yield f"{path}=[{len(value)}]"
        for index, item in enumerate(value):
            yield from values(f"{path}.{index}", item)
    elif isinstance(value, str):
        yield f"{path}=s:{value.encode('utf-8').hex()}"
    elif isinstance(value, int) and not isinstance(value, bool):
        yield f"{path}=i:{value}"
    else:
        yield f"{path}={type(value).__name__}:{value!r}"


def main(schema_path, document_path):
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    jsonschema.Draft202012Validator.check_schema(schema)
    with open(document_path, "rb") as document_file:
        document = json.loads(document_file.read().decode("utf-8"))
    error = jsonschema.exceptions.best_match(
        jsonschema.Draft202012Validator(schema).iter_errors(document))
    if error is not None:
        print(f"invalid: {error.message}")
        return
    for line in values("$", document):
        print(line)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        main(sys.argv[1], sys.argv[2])
    except (ValueError, jsonschema.exceptions.SchemaError) as error:
        print(error, file=sys.stderr)
        sys.exit(2)
