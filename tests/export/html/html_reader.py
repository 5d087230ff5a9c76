#!/usr/bin/python3
"""Reads an HTML file with Python's own HTML parser and prints what the test
checks as JSON: the text of each element holding text, the tags met, the
attributes that name files or links, and the <body> attributes."""
import json
import sys
from html.parser import HTMLParser


class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.texts, self.tags, self.links, self.body, self.title = [], [], [], {}, ""
        self.styles = ""
        self._stack = []

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        attrs = dict(attrs)
        for name in ("href", "xlink:href", "src"):
            if name in attrs:
                self.links.append(attrs[name])
        if tag == "body":
            self.body = attrs
        if tag not in ("meta", "i", "path", "rect", "image", "use", "br"):
            self._stack.append(tag)

    def handle_endtag(self, tag):
        if self._stack and self._stack[-1] == tag:
            self._stack.pop()

    def handle_data(self, data):
        where = self._stack[-1] if self._stack else ""
        if where == "title":
            self.title += data
        elif where == "style":
            self.styles += data
        elif data.strip():
            self.texts.append(data)


reader = Reader()
with open(sys.argv[1], encoding="utf-8") as f:
    reader.feed(f.read())
reader.close()
json.dump({"texts": reader.texts, "tags": sorted(set(reader.tags)), "links": reader.links,
           "body": reader.body, "title": reader.title, "styles": reader.styles}, sys.stdout)
