flags = [0] * 100001
count = 0
for p in range(1, 4):
    count = 0
    for i in range(2, 100001):
        flags[i] = 1
    for i in range(2, 100001):
        if flags[i] == 1:
            count = count + 1
            j = i + i
            while j <= 100000:
                flags[j] = 0
                j = j + i
print(count)
