#!/usr/bin/env python3
"""Checks the schema that protoc compiled against the schema table kept beside this test, so that
nothing is silently missing or mistyped: the totals of messages, fields, labels, types and
enumerations, every field of every message (number, word, label, type, default) from
data/schema_fields.tsv, every enumeration's values from data/schema_enums.tsv, declaration order
and the file options.

Usage: schema_table_test.py DESCRIPTOR_SET FIELDS_TSV ENUMS_TSV
Exits 77 (a skip for ctest) when Debian's python3-protobuf is not installed.
"""
import collections
import sys
import unittest

try:
    from google.protobuf import descriptor_pb2
except ImportError:
    print('python3-protobuf is not installed: cannot read the descriptor set')
    sys.exit(77)

PACKAGE = 'imsCommonStruc'
FDP = descriptor_pb2.FieldDescriptorProto
TYPE_WORDS = {
    FDP.TYPE_STRING: 'string', FDP.TYPE_UINT32: 'uint32', FDP.TYPE_MESSAGE: 'message',
    FDP.TYPE_BOOL: 'bool', FDP.TYPE_ENUM: 'enum', FDP.TYPE_INT32: 'int32', FDP.TYPE_BYTES: 'bytes',
    FDP.TYPE_UINT64: 'uint64', FDP.TYPE_FLOAT: 'float', FDP.TYPE_SINT32: 'sint32',
}
LABEL_WORDS = {FDP.LABEL_REQUIRED: 'required', FDP.LABEL_OPTIONAL: 'optional',
               FDP.LABEL_REPEATED: 'repeated'}


def camel(name):
    """The word the C++ generator derives from a field name for its kXxxFieldNumber constant: each
    letter after an underscore or a digit is capitalised, as is the first."""
    out, cap = [], True
    for c in name:
        if 'a' <= c <= 'z':
            out.append(c.upper() if cap else c)
            cap = False
        elif 'A' <= c <= 'Z':
            out.append(c)
            cap = False
        elif c.isdigit():
            out.append(c)
            cap = True
        else:
            cap = True
    return ''.join(out)


def read_tsv(path):
    with open(path, encoding='utf-8') as f:
        return [line.rstrip('\n').split('\t') for line in f
                if line.strip() and not line.startswith('#')]


def expand(ranges):
    values = []
    for part in ranges.split(','):
        low, _, high = part.partition('-')
        values.extend(range(int(low), int(high or low) + 1))
    return values


class Schema:
    """The compiled file, flattened to dotted names without the package."""

    def __init__(self, path):
        fds = descriptor_pb2.FileDescriptorSet()
        with open(path, 'rb') as f:
            fds.ParseFromString(f.read())
        files = [f for f in fds.file if f.package == PACKAGE]
        assert len(files) == 1, 'one schema file expected'
        self.file = files[0]
        self.messages = collections.OrderedDict()
        self.enums = collections.OrderedDict()
        for enum in self.file.enum_type:
            self.enums[enum.name] = enum
        for message in self.file.message_type:
            self._walk(message, '')

    def _walk(self, message, prefix):
        name = prefix + message.name
        self.messages[name] = message
        for enum in message.enum_type:
            self.enums[name + '.' + enum.name] = enum
        for nested in message.nested_type:
            self._walk(nested, name + '.')

    def type_ref(self, field):
        assert field.type_name.startswith('.' + PACKAGE + '.'), field.type_name
        return field.type_name[len(PACKAGE) + 2:]


class SchemaTableTest(unittest.TestCase):
    schema = None
    fields_rows = None
    enum_rows = None

    def all_fields(self):
        return [f for m in self.schema.messages.values() for f in m.field]

    def test_file_options(self):
        self.assertIn(self.schema.file.syntax, ("", "proto2"))
        self.assertEqual(self.schema.file.package, PACKAGE)
        self.assertEqual(self.schema.file.options.optimize_for,
                         descriptor_pb2.FileOptions.LITE_RUNTIME)
        for field in self.all_fields():
            self.assertFalse(field.options.packed, field.name)
            self.assertFalse(field.HasField('oneof_index'), field.name)
        self.assertEqual(len(self.schema.file.extension), 0)

    def test_totals_of_the_whole_schema(self):
        fields = self.all_fields()
        self.assertEqual(len(self.schema.messages), 237)
        self.assertEqual(len(fields), 1287)
        labels = collections.Counter(LABEL_WORDS[f.label] for f in fields)
        self.assertEqual(labels['required'], 566)
        self.assertEqual(labels['repeated'], 82)
        types = collections.Counter(TYPE_WORDS.get(f.type, 'other') for f in fields)
        self.assertEqual(types, collections.Counter({
            'string': 471, 'uint32': 302, 'message': 298, 'bool': 110, 'enum': 69, 'int32': 23,
            'uint64': 6, 'bytes': 5, 'float': 2, 'sint32': 1}))
        self.assertEqual(len(self.schema.enums), 45)
        self.assertEqual(sum('.' not in name for name in self.schema.enums), 31)
        self.assertEqual(len(self.schema.messages['Notify'].field), 65)
        self.assertEqual(len(self.schema.enums['Id'].value), 192)

    def test_every_field_as_in_the_table(self):
        expected = collections.defaultdict(dict)
        for message, number, word, label, type_, default in self.fields_rows:
            expected[message][int(number)] = (word, label, type_, default)
        self.assertEqual(sorted(expected), sorted(self.schema.messages),
                         'messages missing from or added to the schema')
        for name, message in self.schema.messages.items():
            actual = {}
            for field in message.field:
                type_ = TYPE_WORDS[field.type]
                if type_ in ('message', 'enum'):
                    type_ += ':' + self.schema.type_ref(field)
                default = field.default_value
                if field.type == FDP.TYPE_ENUM and field.HasField('default_value'):
                    enum = self.schema.enums[self.schema.type_ref(field)]
                    default = str(next(v.number for v in enum.value if v.name == default))
                actual[field.number] = (camel(field.name), LABEL_WORDS[field.label], type_, default)
            with self.subTest(message=name):
                self.assertEqual(actual, expected[name])

    def test_field_names_are_the_words_in_snake_case(self):
        for name, message in self.schema.messages.items():
            for field in message.field:
                self.assertEqual(field.name, field.name.lower(), f'{name}.{field.name}')

    def test_declaration_order(self):
        exceptions = {'Request': (106, 9), 'Request.RequestUACreation': (58, 75)}
        for name, message in self.schema.messages.items():
            numbers = [f.number for f in message.field]
            if name in exceptions:
                moved, after = exceptions[name]
                self.assertEqual(numbers[numbers.index(after) + 1], moved, name)
                numbers.remove(moved)
            with self.subTest(message=name):
                self.assertEqual(numbers, sorted(numbers))
        ua_fields = self.schema.messages['Request.RequestUACreation'].field
        self.assertEqual(ua_fields[-1].number, 58)

    def test_every_enumeration_as_in_the_table(self):
        self.assertEqual(sorted(row[0] for row in self.enum_rows), sorted(self.schema.enums))
        for name, ranges, names in self.enum_rows:
            enum = self.schema.enums[name]
            numbers = [v.number for v in enum.value]
            with self.subTest(enum=name):
                self.assertEqual(sorted(numbers), expand(ranges))
                self.assertEqual(numbers[0], min(numbers), 'least value first')
                if names:
                    self.assertEqual([v.name for v in sorted(enum.value, key=lambda v: v.number)],
                                     names.split(','))
        self.assertEqual(self.schema.enums['Id'].value[0].number, 0)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    SchemaTableTest.schema = Schema(sys.argv[1])
    SchemaTableTest.fields_rows = read_tsv(sys.argv[2])
    SchemaTableTest.enum_rows = read_tsv(sys.argv[3])
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == '__main__':
    main()
