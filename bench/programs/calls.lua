local calls = 0
local function f(n)
  calls = calls + 1
  if n < 2 then return n end
  return f(n - 1) + f(n - 2)
end
print(f(22))
print(calls)
