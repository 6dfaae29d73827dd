"""The type stubs editors complete from describe what the module has."""

import ast
import pathlib

import movra

STUB = pathlib.Path(movra.__file__).with_name("__init__.pyi")


def stub_names():
    tree = ast.parse(STUB.read_text())
    names, members = set(), {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            names.add(node.name)
            members[node.name] = {
                item.name if isinstance(item, ast.FunctionDef) else item.target.id
                for item in node.body
                if isinstance(item, ast.FunctionDef) or isinstance(item, ast.AnnAssign)
            }
        elif isinstance(node, ast.FunctionDef):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
    return names, members


def test_stubs_name_every_public_function_class_and_member():
    names, members = stub_names()
    assert set(movra.__all__) <= names
    for class_name in ("Instance", "Plan"):
        runtime = {name for name in dir(getattr(movra, class_name)) if not name.startswith("__")}
        assert runtime == members[class_name], class_name
    assert members["NoSolutionError"] == {"outcome"}


def test_every_public_function_has_a_docstring():
    for name in movra.__all__:
        value = getattr(movra, name)
        if callable(value):
            assert value.__doc__ and value.__doc__.strip(), name
    for class_name in ("Instance", "Plan"):
        for name, member in vars(getattr(movra, class_name)).items():
            if not name.startswith("__"):
                assert member.__doc__ and member.__doc__.strip(), f"{class_name}.{name}"
