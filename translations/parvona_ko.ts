<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>Clock</name>
    <message>
        <source>0 seconds left</source>
        <extracomment>The clock at 0: the time has run out.</extracomment>
        <translation>0초 남음</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds left</source>
        <translation>
            <numerusform>%n초 남음</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Credits</name>
    <message>
        <source>Visit our web site:</source>
        <extracomment>The first line of a credit label, 177 pixels wide; the site&apos;s address follows on the second line.</extracomment>
        <translation>웹사이트를 방문하세요:</translation>
    </message>
    <message>
        <source>Parvona, a memory game</source>
        <extracomment>A credit label, 177 pixels wide, on one line. A right-to-left language starts it with a right-to-left mark (U+200F), as the game&apos;s name comes first.</extracomment>
        <translation>Parvona, 기억력 게임</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>One of the game&apos;s pictures could not be read, so the game has to end.</source>
        <extracomment>The first line of the box shown when a run-time error ends the game; the technical report follows it, in English.</extracomment>
        <translation>게임 그림 중 하나를 읽을 수 없어서 게임을 종료해야 합니다.</translation>
    </message>
    <message>
        <source>Something went wrong inside the game, so it has to end.</source>
        <extracomment>The first line of the box shown when a run-time error ends the game; the technical report follows it, in English.</extracomment>
        <translation>게임 내부에 문제가 생겨서 게임을 종료해야 합니다.</translation>
    </message>
</context>
<context>
    <name>Face</name>
    <message>
        <source>face up</source>
        <extracomment>A face-up tile whose picture is none of the shipped ones.</extracomment>
        <translation>앞면</translation>
    </message>
    <message>
        <source>star</source>
        <translation>별</translation>
    </message>
    <message>
        <source>heart</source>
        <translation>하트</translation>
    </message>
    <message>
        <source>moon</source>
        <translation>달</translation>
    </message>
    <message>
        <source>sun</source>
        <translation>해</translation>
    </message>
    <message>
        <source>drop</source>
        <translation>물방울</translation>
    </message>
    <message>
        <source>leaf</source>
        <translation>나뭇잎</translation>
    </message>
    <message>
        <source>bolt</source>
        <translation>번개</translation>
    </message>
    <message>
        <source>key</source>
        <translation>열쇠</translation>
    </message>
    <message>
        <source>crown</source>
        <translation>왕관</translation>
    </message>
    <message>
        <source>bell</source>
        <translation>종</translation>
    </message>
    <message>
        <source>fish</source>
        <translation>물고기</translation>
    </message>
    <message>
        <source>anchor</source>
        <translation>닻</translation>
    </message>
</context>
<context>
    <name>Panel</name>
    <message>
        <source>Congratulations! You found all the pairs.</source>
        <translation>축하합니다! 짝을 모두 찾았습니다.</translation>
    </message>
    <message>
        <source>Time is up. You lost the game.</source>
        <translation>시간이 다 됐습니다. 게임에서 졌습니다.</translation>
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
        <translation>축하합니다</translation>
    </message>
    <message>
        <source>GAME OVER</source>
        <extracomment>Drawn in capitals across the top of the panel shown when the time runs out, over a red cross: the game&apos;s &quot;game over&quot;, not a sentence. A text longer than the English one is drawn in smaller letters to fit.</extracomment>
        <translation>게임 오버</translation>
    </message>
    <message>
        <source>TIME</source>
        <extracomment>Engraved in capitals on the small plate over the clock, which counts the seconds left. The plate holds about six letters: one short word.</extracomment>
        <translation>시간</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>no display could be opened; the game needs a desktop session, or DISPLAY set to a running X server</source>
        <extracomment>Written to stderr after &quot;parvona: &quot;. DISPLAY is the environment variable&apos;s name and stays as it is.</extracomment>
        <translation>디스플레이를 열 수 없습니다. 게임을 하려면 데스크톱 세션이 있거나 DISPLAY 변수가 실행 중인 X 서버를 가리켜야 합니다</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message numerus="yes">
        <source>%n of 12 pairs found</source>
        <extracomment>How many pairs the player has found so far, out of the 12 of a game.</extracomment>
        <translation>
            <numerusform>찾은 짝 %n (총 12)</numerusform>
        </translation>
    </message>
    <message>
        <source>You won the game, %1, %2</source>
        <extracomment>The status once the game is won: %1 is how many pairs were found, %2 the seconds left.</extracomment>
        <translation>게임 승리, %1, %2</translation>
    </message>
    <message>
        <source>Time is up, you lost the game, %1</source>
        <extracomment>The status once the time is up: %1 is how many pairs were found.</extracomment>
        <translation>시간 종료, 게임 패배, %1</translation>
    </message>
    <message>
        <source>tile %1, %2, waits for its pair</source>
        <extracomment>The first tile of a turn, face up: %1 is its number, %2 the name of its picture.</extracomment>
        <translation>카드 %1, %2, 짝을 기다리는 중</translation>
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
            <numerusform>%n초 남음</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Tile</name>
    <message>
        <source>row %1, column %2</source>
        <extracomment>A tile&apos;s place: rows 1 to 4 from the top, columns 1 to 6 from the left.</extracomment>
        <translation>%1행, %2열</translation>
    </message>
    <message>
        <source>Tiles %1 and %2, face down</source>
        <extracomment>A pair that did not match has just turned face down; %1 and %2 are the tiles&apos; numbers.</extracomment>
        <translation>카드 %1번과 %2번, 뒷면</translation>
    </message>
    <message>
        <source>face down</source>
        <extracomment>A tile that shows its back.</extracomment>
        <translation>뒷면</translation>
    </message>
    <message>
        <source>%1, matched</source>
        <extracomment>%1 is the name of the tile&apos;s picture; the pair has been found.</extracomment>
        <translation>%1, 짝 맞춤</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Arrows move; 1 to 6 jump to a column, Q, W, E, R to a row; Space turns a tile; S tells the time and the pairs; F1 repeats this.</source>
        <extracomment>The keys, told by F1. The jump keys go by their place on the keyboard: the number row&apos;s 1 to 6, and the four keys under its 1 to 4, which are Q, W, E, R on a US keyboard; name the letters that the language&apos;s usual layout has there (A, Z, E, R on a French one).</extracomment>
        <translation>화살표 키로 이동하고, 1부터 6까지의 키로 열로, Q, W, E, R 키로 행으로 바로 이동합니다. 스페이스 키로 카드를 뒤집고, S 키로 시간과 짝을 알 수 있으며, F1 키로 이 안내를 다시 듣습니다.</translation>
    </message>
    <message>
        <source>%1. Space on OK ends the game.</source>
        <extracomment>The opening once the game has ended: %1 is the status, which tells how it ended.</extracomment>
        <translation>%1. OK에서 스페이스 키를 누르면 게임이 끝납니다.</translation>
    </message>
    <message>
        <source>Space turns a tile, F1 tells the keys.</source>
        <extracomment>The end of the opening, heard when the game starts or a screen reader joins it; F1 tells every key.</extracomment>
        <translation>스페이스 키로 카드를 뒤집고, F1 키로 모든 키를 알 수 있습니다.</translation>
    </message>
    <message>
        <source>Find the 12 pairs among the 24 tiles: %1. %2</source>
        <extracomment>The opening of a game under way: %1 is the status, with the seconds left and the pairs found; %2 the keys.</extracomment>
        <translation>카드 스물네 장 중에서 짝 열두 쌍을 찾으세요: %1. %2</translation>
    </message>
    <message>
        <source>Find the 12 pairs within 80 seconds. %1</source>
        <extracomment>The opening of a game before its first second: %1 is the keys.</extracomment>
        <translation>80초 안에 짝 열두 쌍을 찾으세요. %1</translation>
    </message>
</context>
</TS>
