import math
s = 0.0
for i in range(1, 300001):
    x = i * 0.5
    s = s + math.sqrt(x) / (1 + x * 0.001)
print(int(s))
