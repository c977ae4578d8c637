<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el" sourcelanguage="en">
<context>
    <name>Clock</name>
    <message>
        <source>0 seconds left</source>
        <extracomment>The clock at 0: the time has run out.</extracomment>
        <translation>Απομένουν 0 δευτερόλεπτα</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds left</source>
        <translation>
            <numerusform>Απομένει %n δευτερόλεπτο</numerusform>
            <numerusform>Απομένουν %n δευτερόλεπτα</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Credits</name>
    <message>
        <source>Visit our web site:</source>
        <extracomment>The first line of a credit label, 177 pixels wide; the site&apos;s address follows on the second line.</extracomment>
        <translation>Επισκεφθείτε μας στο:</translation>
    </message>
    <message>
        <source>Parvona, a memory game</source>
        <extracomment>A credit label, 177 pixels wide, on one line. A right-to-left language starts it with a right-to-left mark (U+200F), as the game&apos;s name comes first.</extracomment>
        <translation>Parvona, παιχνίδι μνήμης</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>One of the game&apos;s pictures could not be read, so the game has to end.</source>
        <extracomment>The first line of the box shown when a run-time error ends the game; the technical report follows it, in English.</extracomment>
        <translation>Δεν ήταν δυνατή η ανάγνωση μιας εικόνας του παιχνιδιού, γι’ αυτό το παιχνίδι πρέπει να τερματιστεί.</translation>
    </message>
    <message>
        <source>Something went wrong inside the game, so it has to end.</source>
        <extracomment>The first line of the box shown when a run-time error ends the game; the technical report follows it, in English.</extracomment>
        <translation>Κάτι πήγε στραβά μέσα στο παιχνίδι, γι’ αυτό πρέπει να τερματιστεί.</translation>
    </message>
</context>
<context>
    <name>Face</name>
    <message>
        <source>face up</source>
        <extracomment>A face-up tile whose picture is none of the shipped ones.</extracomment>
        <translation>ανοιχτή</translation>
    </message>
    <message>
        <source>star</source>
        <translation>αστέρι</translation>
    </message>
    <message>
        <source>heart</source>
        <translation>καρδιά</translation>
    </message>
    <message>
        <source>moon</source>
        <translation>φεγγάρι</translation>
    </message>
    <message>
        <source>sun</source>
        <translation>ήλιος</translation>
    </message>
    <message>
        <source>drop</source>
        <translation>σταγόνα</translation>
    </message>
    <message>
        <source>leaf</source>
        <translation>φύλλο</translation>
    </message>
    <message>
        <source>bolt</source>
        <translation>κεραυνός</translation>
    </message>
    <message>
        <source>key</source>
        <translation>κλειδί</translation>
    </message>
    <message>
        <source>crown</source>
        <translation>στέμμα</translation>
    </message>
    <message>
        <source>bell</source>
        <translation>κουδούνι</translation>
    </message>
    <message>
        <source>fish</source>
        <translation>ψάρι</translation>
    </message>
    <message>
        <source>anchor</source>
        <translation>άγκυρα</translation>
    </message>
</context>
<context>
    <name>Panel</name>
    <message>
        <source>Congratulations! You found all the pairs.</source>
        <translation>Συγχαρητήρια! Βρήκατε όλα τα ζευγάρια.</translation>
    </message>
    <message>
        <source>Time is up. You lost the game.</source>
        <translation>Ο χρόνος τελείωσε. Χάσατε το παιχνίδι.</translation>
    </message>
    <message>
        <source>OK</source>
        <extracomment>The panels&apos; button, whose picture reads OK.</extracomment>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>CONGRATULATIONS</source>
        <extracomment>Drawn in capitals across the top of the panel shown when every pair is found; no final punctuation, as in English. A word longer than the English one is drawn in smaller letters to fit: keep it short.</extracomment>
        <translation>ΣΥΓΧΑΡΗΤΗΡΙΑ</translation>
    </message>
    <message>
        <source>GAME OVER</source>
        <extracomment>Drawn in capitals across the top of the panel shown when the time runs out, over a red cross: the game&apos;s &quot;game over&quot;, not a sentence. A text longer than the English one is drawn in smaller letters to fit.</extracomment>
        <translation>ΤΕΛΟΣ ΠΑΙΧΝΙΔΙΟΥ</translation>
    </message>
    <message>
        <source>TIME</source>
        <extracomment>Engraved in capitals on the small plate over the clock, which counts the seconds left. The plate holds about six letters: one short word.</extracomment>
        <translation>ΧΡΟΝΟΣ</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>no display could be opened; the game needs a desktop session, or DISPLAY set to a running X server</source>
        <extracomment>Written to stderr after &quot;parvona: &quot;. DISPLAY is the environment variable&apos;s name and stays as it is.</extracomment>
        <translation>δεν ήταν δυνατό να ανοίξει καμία οθόνη· το παιχνίδι χρειάζεται μια συνεδρία επιφάνειας εργασίας ή τη μεταβλητή DISPLAY ρυθμισμένη σε έναν διακομιστή X που εκτελείται</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message numerus="yes">
        <source>%n of 12 pairs found</source>
        <extracomment>How many pairs the player has found so far, out of the 12 of a game.</extracomment>
        <translation>
            <numerusform>βρέθηκε %n από τα 12 ζευγάρια</numerusform>
            <numerusform>βρέθηκαν %n από τα 12 ζευγάρια</numerusform>
        </translation>
    </message>
    <message>
        <source>You won the game, %1, %2</source>
        <extracomment>The status once the game is won: %1 is how many pairs were found, %2 the seconds left.</extracomment>
        <translation>Κερδίσατε το παιχνίδι, %1, %2</translation>
    </message>
    <message>
        <source>Time is up, you lost the game, %1</source>
        <extracomment>The status once the time is up: %1 is how many pairs were found.</extracomment>
        <translation>Ο χρόνος τελείωσε, χάσατε το παιχνίδι, %1</translation>
    </message>
    <message>
        <source>tile %1, %2, waits for its pair</source>
        <extracomment>The first tile of a turn, face up: %1 is its number, %2 the name of its picture.</extracomment>
        <translation>κάρτα %1, %2, περιμένει το ζευγάρι της</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between the parts of the status (the seconds left, the pairs found, the waiting tile): the language&apos;s own comma and space, as in &quot;You won the game, %1, %2&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds left</source>
        <extracomment>The seconds left, as %2 of &quot;You won the game, %1, %2&quot;: written as words within that sentence (no capital), where the clock&apos;s own &quot;%n seconds left&quot; stands alone.</extracomment>
        <translation>
            <numerusform>απομένει %n δευτερόλεπτο</numerusform>
            <numerusform>απομένουν %n δευτερόλεπτα</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Tile</name>
    <message>
        <source>Tile %1, face down</source>
        <extracomment>%1 is the tile&apos;s number, 1 to 24.</extracomment>
        <translation>Κάρτα %1, κλειστή</translation>
    </message>
    <message>
        <source>Tile %1, %2, matched</source>
        <extracomment>%1 is the tile&apos;s number, %2 the name of its picture; the pair has been found.</extracomment>
        <translation>Κάρτα %1, %2, ταιριασμένη</translation>
    </message>
    <message>
        <source>Tile %1, %2</source>
        <extracomment>%1 is the tile&apos;s number, %2 the name of its picture.</extracomment>
        <translation>Κάρτα %1, %2</translation>
    </message>
    <message>
        <source>row %1, column %2</source>
        <extracomment>A tile&apos;s place: rows 1 to 4 from the top, columns 1 to 6 from the left.</extracomment>
        <translation>σειρά %1, στήλη %2</translation>
    </message>
    <message>
        <source>Tiles %1 and %2, face down</source>
        <extracomment>A pair that did not match has just turned face down; %1 and %2 are the tiles&apos; numbers.</extracomment>
        <translation>Κάρτες %1 και %2, κλειστές</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>24 tiles lie face down, 12 pairs of pictures. Find every pair within 80 seconds: the arrow keys move between the tiles, Space turns one, and S tells the time left and the pairs found.</source>
        <extracomment>Heard once when the game starts or a screen reader joins it. S is the status key in every language.</extracomment>
        <translation>Είκοσι τέσσερις κάρτες είναι κλειστές, 12 ζευγάρια εικόνων. Βρείτε όλα τα ζευγάρια μέσα σε 80 δευτερόλεπτα: με τα πλήκτρα βέλους πηγαίνετε από κάρτα σε κάρτα, το πλήκτρο διαστήματος γυρίζει μία και το S λέει τον χρόνο που απομένει και τα ζευγάρια που βρέθηκαν.</translation>
    </message>
</context>
</TS>
