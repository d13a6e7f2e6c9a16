def mix(n, x, t):
    k = n % 7 + len(t)
    y = x * 2
    return k + int(y) % 5
total = 0
for i in range(1, 50001):
    total = total + mix(i, i * 0.25, "ab")
print(total)
