#!/usr/bin/python3
"""Reads a mail message the way a mail program does (Python's email package)
and prints what a reader sees as JSON: the decoded headers, the body text and
each attachment's file name, type and bytes (base64)."""
import base64
import email
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)

result = {
    "headers": {name: str(value) for name, value in message.items()},
    "defects": [type(d).__name__ for d in message.defects],
    "body": None,
    "attachments": [],
}
for part in message.walk():
    result["defects"] += [type(d).__name__ for d in part.defects]
    if part.is_multipart():
        continue
    if part.get_content_disposition() == "attachment":
        result["attachments"].append({
            "filename": part.get_filename(),
            "type": part.get_content_type(),
            "data": base64.b64encode(part.get_payload(decode=True)).decode(),
        })
    elif result["body"] is None:
        result["body"] = part.get_content()
print(json.dumps(result))
