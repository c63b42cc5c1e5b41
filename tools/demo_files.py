"""Reading and writing the demo's text files, shared by the generators that edit them additively."""
import re


def read(path):
    with open(path) as f:
        return f.read()


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def recount(text, list_tag, item_tag):
    """Sets the "size" of the first list element named list_tag to the number of its direct items."""
    start = text.index("<{} size=".format(list_tag))
    end = text.index("</{}>".format(list_tag), start)
    count = len(re.findall(r"<{}>".format(item_tag), text[start:end]))
    head = re.sub(r'size="\d+"', 'size="{}"'.format(count), text[start:text.index(">", start) + 1], count=1)
    return text[:start] + head + text[text.index(">", start) + 1:]
