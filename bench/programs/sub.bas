10 REM the subroutine's parameters and locals are globals here (no functions with bodies)
20 T = 0
30 FOR I = 1 TO 50000
40 N = I : X = I * 0.25 : T$ = "ab"
50 GOSUB 100
60 T = T + R
70 NEXT I
80 PRINT T
90 SYSTEM
100 K = N MOD 7 + LEN(T$)
110 Y = X * 2
120 R = K + INT(Y) MOD 5
130 RETURN
