calls = 0
def f(n):
    global calls
    calls = calls + 1
    if n < 2:
        return n
    return f(n - 1) + f(n - 2)
r = f(22)
print(r)
print(calls)
