10 S$ = "the quick brown fox jumps over the lazy dog"
20 T = 0
30 FOR I = 1 TO 20000
40 K = 1 + I MOD 35
50 W$ = MID$(S$, K, 8)
60 R$ = ""
70 FOR N = 1 TO 8
80 R$ = MID$(W$, N, 1) + R$
90 NEXT N
100 T = T + INSTR(S$, LEFT$(R$, 2)) + ASC(R$)
110 NEXT I
120 PRINT T
130 PRINT R$
140 SYSTEM
