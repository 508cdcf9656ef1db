#!/usr/bin/env python3
"""Writes the fuzz corpus's seeds: every statement text the program's code quotes, every statement of
the procedure and function files, and the data statements of the report definitions, one file each.
   fuzz_seeds.py <source root> <corpus folder>"""
import hashlib
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
out = pathlib.Path(sys.argv[2])
out.mkdir(parents=True, exist_ok=True)

STATEMENT = re.compile(r'^\s*(select|insert|update|delete|exec|execute|with|create|drop|truncate|sp_\w+|\w+\.\.)',
                       re.IGNORECASE)
seeds = set()

# C++ string literals (adjacent ones joined) that read as statements.
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
for path in (root / 'src').rglob('*.cpp'):
    text = path.read_text(errors='replace')
    for chunk in re.split(r'[;{}]', text):
        parts = literal.findall(chunk)
        if not parts:
            continue
        joined = ''.join(parts).replace('\\"', '"').replace('\\n', '\n')
        if STATEMENT.match(joined):
            seeds.add(joined)

# Procedure and function bodies, statement by statement as well as whole.
for path in (root / 'database').rglob('*.sql'):
    if 'demo' in path.parts:
        continue
    text = path.read_text(errors='replace')
    if len(text) < 4096:
        seeds.add(text)
    for statement in text.split(';'):
        if statement.strip():
            seeds.add(statement.strip())

# Report definitions' data sections.
for path in (root / 'REPORTS').rglob('*'):
    if not path.is_file():
        continue
    section, lines = None, []
    for line in path.read_text(errors='replace').splitlines() + ['[end]']:
        if line.startswith('['):
            if section and section.startswith('[data') and lines:
                seeds.add('\n'.join(lines).strip())
            section, lines = line.strip(), []
        elif not line.startswith('#'):
            lines.append(line)

# Procedure calls with arguments: the first byte picks the procedure (in the order of database and
# name, as the fuzz target lists them), each further line is one argument.
procedures = sorted((p.parent.name, p.name[:-4]) for p in (root / 'database' / 'procedures').rglob('*.sql'))
arguments = ['I', '269901', '100201', 'C1', 'LB', 'LB001', '1', '280.00', 'E1002', '305', 'D']
calls = [bytes([index]) + '\n'.join(arguments).encode() for index, _ in enumerate(procedures[:256])]

for s in seeds:
    data = s.encode()[:4096]
    (out / hashlib.sha1(data).hexdigest()).write_bytes(data)
for data in calls:
    (out / hashlib.sha1(data).hexdigest()).write_bytes(data)
print(f'{len(seeds) + len(calls)} seeds')
