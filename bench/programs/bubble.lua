local a, seed = {}, 12345
for i = 0, 499 do seed = (seed * 1103 + 12345) % 65536; a[i] = seed end
for i = 0, 498 do
  for j = 0, 498 - i do
    if a[j] > a[j + 1] then
      local t = a[j]; a[j] = a[j + 1]; a[j + 1] = t
    end
  end
end
print(a[0]); print(a[250]); print(a[499])
