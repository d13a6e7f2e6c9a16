local s = 0.0
for i = 1, 300000 do
  local x = i * 0.5
  s = s + math.sqrt(x) / (1 + x * 0.001)
end
print(math.floor(s))
