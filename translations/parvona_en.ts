<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Clock</name>
    <message numerus="yes">
        <source>%n seconds left</source>
        <translation>
            <numerusform>%n second left</numerusform>
            <numerusform>%n seconds left</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message numerus="yes">
        <source>%n of 12 pairs found</source>
        <extracomment>How many pairs the player has found so far, out of the 12 of a game.</extracomment>
        <translation>
            <numerusform>%n of 12 pairs found</numerusform>
            <numerusform>%n of 12 pairs found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds left</source>
        <extracomment>The seconds left, as %2 of &quot;You won the game, %1, %2&quot;: written as words within that sentence (no capital), where the clock&apos;s own &quot;%n seconds left&quot; stands alone.</extracomment>
        <translation>
            <numerusform>%n second left</numerusform>
            <numerusform>%n seconds left</numerusform>
        </translation>
    </message>
</context>
</TS>
