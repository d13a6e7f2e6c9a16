s = "the quick brown fox jumps over the lazy dog"
total = 0
r = ""
for i in range(1, 20001):
    k = 1 + i % 35
    w = s[k - 1:k + 7]
    r = ""
    for n in range(8):
        r = w[n] + r
    total = total + s.find(r[:2]) + 1 + ord(r[0])
print(total)
print(r)
