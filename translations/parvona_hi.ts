<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi" sourcelanguage="en">
<context>
    <name>Clock</name>
    <message>
        <source>0 seconds left</source>
        <extracomment>The clock at 0: the time has run out.</extracomment>
        <translation>0 सेकंड बचे हैं</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds left</source>
        <translation>
            <numerusform>%n सेकंड बचा है</numerusform>
            <numerusform>%n सेकंड बचे हैं</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Credits</name>
    <message>
        <source>Visit our web site:</source>
        <extracomment>The first line of a credit label, 177 pixels wide; the site&apos;s address follows on the second line.</extracomment>
        <translation>हमारी वेबसाइट देखिए:</translation>
    </message>
    <message>
        <source>Parvona, a memory game</source>
        <extracomment>A credit label, 177 pixels wide, on one line. A right-to-left language starts it with a right-to-left mark (U+200F), as the game&apos;s name comes first.</extracomment>
        <translation>Parvona, याददाश्त का खेल</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>One of the game&apos;s pictures could not be read, so the game has to end.</source>
        <extracomment>The first line of the box shown when a run-time error ends the game; the technical report follows it, in English.</extracomment>
        <translation>खेल का एक चित्र पढ़ा नहीं जा सका, इसलिए खेल बंद करना पड़ेगा।</translation>
    </message>
    <message>
        <source>Something went wrong inside the game, so it has to end.</source>
        <extracomment>The first line of the box shown when a run-time error ends the game; the technical report follows it, in English.</extracomment>
        <translation>खेल के भीतर कुछ गड़बड़ हो गई, इसलिए इसे बंद करना पड़ेगा।</translation>
    </message>
</context>
<context>
    <name>Face</name>
    <message>
        <source>face up</source>
        <extracomment>A face-up tile whose picture is none of the shipped ones.</extracomment>
        <translation>खुला</translation>
    </message>
    <message>
        <source>star</source>
        <translation>तारा</translation>
    </message>
    <message>
        <source>heart</source>
        <translation>दिल</translation>
    </message>
    <message>
        <source>moon</source>
        <translation>चाँद</translation>
    </message>
    <message>
        <source>sun</source>
        <translation>सूरज</translation>
    </message>
    <message>
        <source>drop</source>
        <translation>बूँद</translation>
    </message>
    <message>
        <source>leaf</source>
        <translation>पत्ता</translation>
    </message>
    <message>
        <source>bolt</source>
        <translation>बिजली</translation>
    </message>
    <message>
        <source>key</source>
        <translation>चाबी</translation>
    </message>
    <message>
        <source>crown</source>
        <translation>मुकुट</translation>
    </message>
    <message>
        <source>bell</source>
        <translation>घंटी</translation>
    </message>
    <message>
        <source>fish</source>
        <translation>मछली</translation>
    </message>
    <message>
        <source>anchor</source>
        <translation>लंगर</translation>
    </message>
</context>
<context>
    <name>Panel</name>
    <message>
        <source>Congratulations! You found all the pairs.</source>
        <translation>बधाई हो! आपने सभी जोड़ियाँ ढूँढ लीं।</translation>
    </message>
    <message>
        <source>Time is up. You lost the game.</source>
        <translation>समय समाप्त हो गया। इस बार आपकी हार हुई।</translation>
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
        <translation>बधाई हो</translation>
    </message>
    <message>
        <source>GAME OVER</source>
        <extracomment>Drawn in capitals across the top of the panel shown when the time runs out, over a red cross: the game&apos;s &quot;game over&quot;, not a sentence. A text longer than the English one is drawn in smaller letters to fit.</extracomment>
        <translation>खेल समाप्त</translation>
    </message>
    <message>
        <source>TIME</source>
        <extracomment>Engraved in capitals on the small plate over the clock, which counts the seconds left. The plate holds about six letters: one short word.</extracomment>
        <translation>समय</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>no display could be opened; the game needs a desktop session, or DISPLAY set to a running X server</source>
        <extracomment>Written to stderr after &quot;parvona: &quot;. DISPLAY is the environment variable&apos;s name and stays as it is.</extracomment>
        <translation>कोई डिस्प्ले नहीं खुल सका; खेल को डेस्कटॉप सत्र चाहिए, या DISPLAY चल रहे किसी X सर्वर पर सेट होना चाहिए</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message numerus="yes">
        <source>%n of 12 pairs found</source>
        <extracomment>How many pairs the player has found so far, out of the 12 of a game.</extracomment>
        <translation>
            <numerusform>12 में से %n जोड़ी मिली</numerusform>
            <numerusform>12 में से %n जोड़ियाँ मिलीं</numerusform>
        </translation>
    </message>
    <message>
        <source>You won the game, %1, %2</source>
        <extracomment>The status once the game is won: %1 is how many pairs were found, %2 the seconds left.</extracomment>
        <translation>आपने खेल जीत लिया, %1, %2</translation>
    </message>
    <message>
        <source>Time is up, you lost the game, %1</source>
        <extracomment>The status once the time is up: %1 is how many pairs were found.</extracomment>
        <translation>समय समाप्त, आपकी हार हुई, %1</translation>
    </message>
    <message>
        <source>tile %1, %2, waits for its pair</source>
        <extracomment>The first tile of a turn, face up: %1 is its number, %2 the name of its picture.</extracomment>
        <translation>कार्ड %1, %2, अपनी जोड़ी का इंतज़ार कर रहा है</translation>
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
            <numerusform>%n सेकंड बचा है</numerusform>
            <numerusform>%n सेकंड बचे हैं</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Tile</name>
    <message>
        <source>Tile %1, face down</source>
        <extracomment>%1 is the tile&apos;s number, 1 to 24.</extracomment>
        <translation>कार्ड %1, उल्टा</translation>
    </message>
    <message>
        <source>Tile %1, %2, matched</source>
        <extracomment>%1 is the tile&apos;s number, %2 the name of its picture; the pair has been found.</extracomment>
        <translation>कार्ड %1, %2, जोड़ी मिल गई</translation>
    </message>
    <message>
        <source>Tile %1, %2</source>
        <extracomment>%1 is the tile&apos;s number, %2 the name of its picture.</extracomment>
        <translation>कार्ड %1, %2</translation>
    </message>
    <message>
        <source>row %1, column %2</source>
        <extracomment>A tile&apos;s place: rows 1 to 4 from the top, columns 1 to 6 from the left.</extracomment>
        <translation>पंक्ति %1, स्तंभ %2</translation>
    </message>
    <message>
        <source>Tiles %1 and %2, face down</source>
        <extracomment>A pair that did not match has just turned face down; %1 and %2 are the tiles&apos; numbers.</extracomment>
        <translation>कार्ड %1 और %2, उल्टे</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>24 tiles lie face down, 12 pairs of pictures. Find every pair within 80 seconds: the arrow keys move between the tiles, Space turns one, and S tells the time left and the pairs found.</source>
        <extracomment>Heard once when the game starts or a screen reader joins it. S is the status key in every language.</extracomment>
        <translation>24 कार्ड उल्टे रखे हैं, जिनके नीचे चित्रों की 12 जोड़ियाँ छिपी हैं। 80 सेकंड के भीतर सभी जोड़ियाँ ढूँढिए: तीर कुंजियों से कार्डों के बीच जाइए, स्पेस कुंजी से कोई कार्ड पलटिए, और S कुंजी दबाकर जानिए कि कितना समय बचा है और कितनी जोड़ियाँ मिल चुकी हैं।</translation>
    </message>
</context>
</TS>
