"""What the reader scripts share: the check that the reader module is there, and how texts are
escaped in their tab-separated lines."""
import importlib
import sys

_PACKAGES = {"docx": "python-docx"}


def need(module):
    """Imports the reader module, or ends with status 77 (the tests' "missing") naming it."""
    try:
        return importlib.import_module(module)
    except ImportError:
        print(_PACKAGES.get(module, module) + " missing")
        sys.exit(77)


def esc(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r")
            .replace("\n", "\\n"))
