local function mix(n, x, t)
  local k = n % 7 + #t
  local y = x * 2
  return k + math.floor(y) % 5
end
local total = 0
for i = 1, 50000 do total = total + mix(i, i * 0.25, "ab") end
print(total)
