<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A German translation that lacks most texts and has one still unfinished,
     as a translation in progress does. -->
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Face</name>
    <message>
        <source>star</source>
        <translation>Stern</translation>
    </message>
    <message>
        <source>heart</source>
        <translation type="unfinished">Herz</translation>
    </message>
</context>
<context>
    <name>Tile</name>
    <message>
        <source>face down</source>
        <translation>verdeckt</translation>
    </message>
</context>
</TS>
