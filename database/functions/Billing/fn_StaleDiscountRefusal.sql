-- @IDNum VARCHAR(15)
-- @Before VARCHAR(60)
-- Why an amount due may not be stated, nor money paid out, promised, split or allocated on a stay
-- now, NULL when it may: a discount standing on it is stale, so the bill as the law has it is not
-- known until the discount is computed again. Stale by its charges: the senior citizen's or PWD's
-- discount was worked on other charges than the stay holds (fn_StaleSeniorDiscount); stale by its
-- account: a discount was worked from another account's rates than the stay is under now
-- (fn_StaleAccountDiscount), as the closing reads both. @Before names what waits for that
-- ("issuing a refund voucher"). A closed bill asks nothing: its discount stands as the close
-- accepted it, whatever a rate table says later, until a recall.
SELECT coalesce(
    (SELECT 'The ' || CASE k.Kind WHEN 'CF' THEN 'senior citizen' ELSE 'PWD' END
            || ' discount was computed on other charges than the bill now holds. Compute the discount again '
            || '(Compute Discount) before ' || ?2 || '.'
       FROM (SELECT fn_StaleSeniorDiscount(?1) AS Kind) k
      WHERE k.Kind IS NOT NULL),
    (SELECT 'The ' || a.Kind || ' discount was computed at the rates of another account than the bill is under now. '
            || 'Compute the discount again (Compute Discount) before ' || ?2 || '.'
       FROM (SELECT fn_StaleAccountDiscount(?1) AS Kind) a
      WHERE a.Kind IS NOT NULL))
 WHERE NOT EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = ?1)
