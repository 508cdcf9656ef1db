select Convert(money, '1,234.50') + sum(b) * 2, Space(3) + Str(1.5, 6, 2), DateName(month, d) from t with (nolock) where a like '[a-c]%' group by Year(d), Month(d)
