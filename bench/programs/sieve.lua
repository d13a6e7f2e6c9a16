local flags, count = {}, 0
for pass = 1, 3 do
  count = 0
  for i = 2, 100000 do flags[i] = 1 end
  for i = 2, 100000 do
    if flags[i] == 1 then
      count = count + 1
      local j = i + i
      while j <= 100000 do flags[j] = 0; j = j + i end
    end
  end
end
print(count)
