#!/usr/bin/env python3
"""Writes the IMS message target's seeds of every request kind and its dictionary of field tags.

Usage: ims_seeds.py SCHEMA.proto TYPES.inc CORPUS_DIR DICT_FILE
  (TYPES.inc is the list ims_message_types.py writes; run with Debian's /usr/bin/python3, where
  python3-protobuf installs, and protoc on the path.)

Each seed is a Request of one kind, its identifier set and its part filled the way a client fills
it: every field, strings such as URIs and numbers of realistic length, lists of two entries,
nested parts a few levels deep; as the target reads it: the type's index in TYPES.inc (u16) and the
encoding. The dictionary holds the tag of every field of the schema, as libFuzzer's -dict reads it."""
import importlib
import os
import re
import subprocess
import sys
import tempfile

from google.protobuf import descriptor

schema, types_inc, corpus, dict_file = sys.argv[1:5]
work = tempfile.mkdtemp()
subprocess.run(['protoc', '-I', os.path.dirname(os.path.abspath(schema)), '--python_out', work,
                os.path.abspath(schema)], check=True)
sys.path.insert(0, work)
module = importlib.import_module(os.path.splitext(os.path.basename(schema))[0] + '_pb2')
names = re.findall(r'IMS_MESSAGE\((\w+)\)', open(types_inc, encoding='utf-8').read())

F = descriptor.FieldDescriptor


def text_for(name, n):
    """A value of the kind the field's name suggests, about as long as real ones."""
    if 'uri' in name or 'impu' in name or 'address' in name or 'target' in name:
        return 'sip:+4915112345%03d@ims.mnc001.mcc262.3gppnetwork.org;user=phone' % n
    if 'number' in name or 'msisdn' in name or 'msn' in name:
        return '+4915112345%03d' % n
    if 'host' in name or 'server' in name or 'domain' in name or 'fqdn' in name:
        return 'pcscf%d.ims.mnc001.mcc262.3gppnetwork.org' % n
    if 'ip' in name:
        return '2001:db8:%x::%x' % (n, n + 1)
    if 'path' in name or 'file' in name:
        return '/data/user/0/com.android.ims/files/ft/IMG_2024%04d.jpg' % n
    if 'type' in name and 'content' in name:
        return 'application/vnd.gsma.rcs-ft-http+xml'
    if 'body' in name or 'text' in name or 'message' in name or 'data' in name or 'xml' in name:
        return ('<?xml version="1.0"?><presence xmlns="urn:ietf:params:xml:ns:pidf" entity="sip:%d@ims">'
                '<tuple id="t%d"><status><basic>open</basic></status></tuple></presence>' % (n, n))
    if 'id' in name:
        return '%08x-4a5b-11ee-be56-0242ac12%04x' % (n * 7919, n)
    return '%s-%d' % (name.replace('_', '-'), n)


def fill(message, depth, n=0):
    for field in message.DESCRIPTOR.fields:
        count = 2 if field.label == F.LABEL_REPEATED else 1
        for k in range(count):
            value = n + k
            if field.type == F.TYPE_MESSAGE:
                if depth >= 4:
                    break
                part = getattr(message, field.name).add() if field.label == F.LABEL_REPEATED \
                    else getattr(message, field.name)
                fill(part, depth + 1, value)
                continue
            if field.type == F.TYPE_ENUM:
                values = field.enum_type.values
                v = values[(value + 1) % len(values)].number
            elif field.type == F.TYPE_BOOL:
                v = value % 2 == 0
            elif field.type in (F.TYPE_STRING,):
                v = text_for(field.name, value)
            elif field.type == F.TYPE_BYTES:
                v = bytes(range(value, value + 24))
            elif field.type in (F.TYPE_FLOAT, F.TYPE_DOUBLE):
                v = 0.25 + value
            elif field.type in (F.TYPE_INT32, F.TYPE_SINT32, F.TYPE_SFIXED32, F.TYPE_INT64, F.TYPE_SINT64,
                                F.TYPE_SFIXED64):
                v = [1, 5060, -1, 3600][value % 4]
            else:
                v = [1, 5060, 1800, 65535][value % 4]
            if field.label == F.LABEL_REPEATED:
                getattr(message, field.name).append(v)
            else:
                setattr(message, field.name, v)


request_index = names.index('Request')
ids = {v.name: v.number for v in module.DESCRIPTOR.enum_types_by_name['Id'].values}
os.makedirs(corpus, exist_ok=True)
written = 0
for field in module.Request.DESCRIPTOR.fields:
    if field.type != F.TYPE_MESSAGE:
        continue
    request = module.Request()
    guess = 'REQ_' + field.name[len('request_'):].upper()
    request.reqid = ids.get(guess, next(iter(ids.values())))
    fill(getattr(request, field.name), 1)
    body = request.SerializePartialToString()
    with open(os.path.join(corpus, 'kind-' + field.name[len('request_'):].replace('_', '-')), 'wb') as out:
        out.write(bytes((request_index & 0xFF, request_index >> 8)) + body)
    written += 1

tags = set()
wire = {F.TYPE_DOUBLE: 1, F.TYPE_FIXED64: 1, F.TYPE_SFIXED64: 1, F.TYPE_FLOAT: 5, F.TYPE_FIXED32: 5,
        F.TYPE_SFIXED32: 5, F.TYPE_STRING: 2, F.TYPE_BYTES: 2, F.TYPE_MESSAGE: 2}


def varint(v):
    out = bytearray()
    while True:
        out.append((v & 0x7F) | (0x80 if v > 0x7F else 0))
        v >>= 7
        if not v:
            return bytes(out)


def walk(message_type):
    for field in message_type.fields:
        tags.add(varint(field.number << 3 | wire.get(field.type, 0)))
        if field.label == F.LABEL_REPEATED and field.type not in wire:
            tags.add(varint(field.number << 3 | 2))  # the packed form
    for nested in message_type.nested_types:
        walk(nested)


for message_type in module.DESCRIPTOR.message_types_by_name.values():
    walk(message_type)
with open(dict_file, 'w', encoding='ascii') as out:
    out.write('# Tags of every field of the IMS schema (fuzz/tools/ims_seeds.py), for -dict.\n')
    for tag in sorted(tags):
        out.write('"%s"\n' % ''.join('\\x%02x' % b for b in tag))
print('%d request seeds, %d tags' % (written, len(tags)))
