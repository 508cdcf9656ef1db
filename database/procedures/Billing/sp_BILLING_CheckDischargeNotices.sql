-- The discharge orders waiting for billing (the discharge-order queue's rows): one row each.
SELECT n.IDNum, n.HospNum, n.StationID, n.NoticeDate
  FROM Station.vwPendingDischargeNotice n
 ORDER BY n.NoticeDate, n.IDNum;
