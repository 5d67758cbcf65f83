#!/usr/bin/python3
"""Reads a DOCX file with python-docx and prints what the tests check, as JSON: each paragraph
with its runs (text, bold, size in points) and the inline pictures' sizes in EMU."""
import json
import sys

import docx


def main():
    document = docx.Document(sys.argv[1])
    paragraphs = []
    for paragraph in document.paragraphs:
        runs = []
        for run in paragraph.runs:
            pictures = run.element.findall('.//{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}extent')
            runs.append({
                'text': run.text,
                'bold': run.bold,
                'size': run.font.size.pt if run.font.size is not None else None,
                'font': run.font.name,
                'pictures': [[int(e.get('cx')), int(e.get('cy'))] for e in pictures],
            })
        paragraphs.append({'text': paragraph.text, 'runs': runs})
    shapes = [[shape.width, shape.height] for shape in document.inline_shapes]
    json.dump({'paragraphs': paragraphs, 'inlineShapes': shapes}, sys.stdout, ensure_ascii=False)


if __name__ == '__main__':
    main()
