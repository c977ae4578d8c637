#!/usr/bin/env python3
"""Fails on any text that a language's translation lacks.

  complete.py qt LUPDATE TS_DIR LANGUAGES SOURCE...
      lupdate runs over the sources into a copy of each translations/parvona_<language>.ts
      (and the English plural forms): a text added to the sources shows there as
      unfinished, one removed from them as vanished.
  complete.py po CMAKE SOURCE_DIR LANGUAGES DESKTOP METAINFO
      the texts of the desktop entry and the metainfo are extracted anew and merged
      into a copy of each po/<language>.po: a new one shows as untranslated, a
      changed one as fuzzy, a removed one as obsolete; the merged desktop entry
      and metainfo carry each language.

LANGUAGES is a ;-separated list (po/LINGUAS).
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

problems = []


def placeholders(text):
    return sorted(set(re.findall(r"%(?:\d|n)", text or "")))


def check_ts(path, language):
    root = ET.parse(path).getroot()
    # lupdate names a file it starts by the file's name and the main country
    # of its language (parvona_nl.ts is nl_NL), which has the same plural rules.
    named = root.get("language") or ""
    if named != language and not named.startswith(language + "_"):
        problems.append(f"{path.name}: language is {named!r}, not {language!r}")
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            where = f"{path.name}: {name}: {source!r}"
            translation = message.find("translation")
            kind = translation.get("type")
            if kind in ("unfinished", "vanished", "obsolete"):
                problems.append(f"{where} is {kind}")
                continue
            forms = [f.text for f in translation.iter("numerusform")] if message.get("numerus") == "yes" \
                else [translation.text]
            for form in forms:
                # A plural form may say its number in words (Arabic's one and two).
                kept = [p for p in placeholders(form) if p != "%n" or len(forms) == 1]
                wanted = [p for p in placeholders(source) if p != "%n" or len(forms) == 1]
                if not form:
                    problems.append(f"{where} has an empty translation")
                elif kept != wanted:
                    problems.append(f"{where}: {form!r} does not keep the source's {placeholders(source)}")


def qt(lupdate, ts_dir, languages, sources):
    with tempfile.TemporaryDirectory() as tmp:
        for language in languages + ["en"]:
            committed = Path(ts_dir) / f"parvona_{language}.ts"
            if not committed.is_file():
                problems.append(f"{committed} is missing")
                continue
            copy = Path(tmp) / committed.name
            shutil.copyfile(committed, copy)
            extra = ["-pluralonly"] if language == "en" else []
            subprocess.run([lupdate, "-silent", "-locations", "none", *extra, *sources, "-ts", str(copy)],
                           check=True)
            check_ts(copy, language)


def xml_lang(language):
    """The xml:lang that this system's msgfmt --xml writes for a language of po/LINGUAS: gettext 0.23
    writes the BCP 47 tag (pt-BR, and Chinese with its script: zh-Hans-CN), earlier ones the locale's
    name as it stands (pt_BR, zh_CN)."""
    banner = subprocess.run(["msgfmt", "--version"], check=True, capture_output=True, text=True,
                            env={"LC_ALL": "C"}).stdout.splitlines()[0]
    version = tuple(int(n) for n in re.search(r"(\d+)\.(\d+)", banner).groups())
    if version < (0, 23):
        return language
    script = {"zh_CN": "Hans", "zh_SG": "Hans", "zh_TW": "Hant", "zh_HK": "Hant", "zh_MO": "Hant"}.get(language)
    if script:
        return f"zh-{script}-{language[3:]}"
    return language.replace("_", "-")


def po(cmake, source_dir, languages, desktop, metainfo):
    source = Path(source_dir)
    with tempfile.TemporaryDirectory() as tmp:
        pot = Path(tmp) / "parvona.pot"
        subprocess.run([cmake, f"-DSOURCE_DIR={source}", f"-DOUTPUT={pot}", "-P", str(source / "po/extract.cmake")],
                       check=True)
        for language in languages:
            committed = source / "po" / f"{language}.po"
            if not committed.is_file():
                problems.append(f"{committed} is missing")
                continue
            # A plural text added later must find the language's own forms,
            # not gettext's default of English's two (msgfmt --check below
            # checks the formula).
            if not re.search(r'^"Plural-Forms: nplurals=\d+; plural=', committed.read_text(encoding="utf-8"), re.M):
                problems.append(f"{committed.name} has no Plural-Forms header")
            merged = Path(tmp) / committed.name
            subprocess.run(["msgmerge", "--quiet", "-o", str(merged), str(committed), str(pot)], check=True)
            stats = subprocess.run(["msgfmt", "--check", "--statistics", "-o", "/dev/null", str(merged)],
                                   check=True, capture_output=True, text=True, env={"LC_ALL": "C"}).stderr.strip()
            if re.search(r"fuzzy|untranslated", stats):
                problems.append(f"{committed.name}: {stats}")
            if re.search(r"^#~ msgid", merged.read_text(encoding="utf-8"), re.M):
                problems.append(f"{committed.name} keeps texts that the desktop entry and metainfo no longer have")

    entry = Path(desktop).read_text(encoding="utf-8")
    info = Path(metainfo).read_text(encoding="utf-8")
    for language in languages:
        for key in ("GenericName", "Comment", "Keywords"):
            if f"\n{key}[{language}]=" not in entry:
                problems.append(f"the desktop entry has no {key}[{language}]")
        tag = xml_lang(language)
        if f'<summary xml:lang="{tag}">' not in info or f'<p xml:lang="{tag}">' not in info:
            problems.append(f"the metainfo has no summary or description in {language} (xml:lang {tag!r})")
        if f'<keyword xml:lang="{tag}">' not in info:
            problems.append(f"the metainfo has no keywords in {language} (xml:lang {tag!r})")
    # The game's name is its own in every language.
    if "\nName[" in entry or "<name xml:lang=" in info:
        problems.append("the name Parvona is translated")


def main(argv):
    mode, tool, where, languages, *rest = argv
    languages = [l for l in languages.split(";") if l]
    if mode == "qt":
        qt(tool, where, languages, rest)
    else:
        po(tool, where, languages, *rest)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print("Bring the translations up to date: cmake --build build --target update_translations, "
              "then translate what is new (README, Translating).", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
