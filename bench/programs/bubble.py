a = [0] * 500
seed = 12345
for i in range(500):
    seed = (seed * 1103 + 12345) % 65536
    a[i] = seed
for i in range(499):
    for j in range(499 - i):
        if a[j] > a[j + 1]:
            t = a[j]
            a[j] = a[j + 1]
            a[j + 1] = t
print(a[0])
print(a[250])
print(a[499])
