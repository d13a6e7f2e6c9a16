local s, total, r = "the quick brown fox jumps over the lazy dog", 0, ""
for i = 1, 20000 do
  local k = 1 + i % 35
  local w = s:sub(k, k + 7)
  r = ""
  for n = 1, 8 do r = w:sub(n, n) .. r end
  total = total + (s:find(r:sub(1, 2), 1, true) or 0) + r:byte(1)
end
print(total)
print(r)
