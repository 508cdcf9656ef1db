-- @IDNum VARCHAR(15)
-- @Before VARCHAR(60)
-- Why money may not be paid out or promised on a stay now, NULL when it may: its senior citizen's
-- or PWD's discount was worked on other charges than the stay holds (fn_StaleSeniorDiscount), so
-- the bill as the law has it is not known until the discount is computed again. @Before names what
-- waits for that ("issuing a refund voucher").
SELECT 'The ' || CASE k.Kind WHEN 'CF' THEN 'senior citizen' ELSE 'PWD' END
       || ' discount was computed on other charges than the bill now holds. Compute the discount again '
       || '(Compute Discount) before ' || ?2 || '.'
  FROM (SELECT fn_StaleSeniorDiscount(?1) AS Kind) k
 WHERE k.Kind IS NOT NULL
